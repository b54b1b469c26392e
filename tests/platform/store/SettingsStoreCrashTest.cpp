#include "platform/store/SettingsStore.h"
#include "platform/store/FileBytes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <thread>

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

using platform::SettingsStore;

namespace {

// Padding keys make each write a few hundred kilobytes, long enough that kills land inside it.
constexpr int kPaddingKeys = 600;

std::string paddingKey(int i) { return "Padding " + std::to_string(i) + std::string(240, '.'); }

bool report(int fd, std::int32_t value) { return ::write(fd, &value, sizeof value) == sizeof value; }

bool receive(int fd, std::int32_t& value) { return ::read(fd, &value, sizeof value) == sizeof value; }

// Runs in the child: reports the counter it loaded, then writes an increasing counter (and a value
// derived from it, which must come from the same write) and reports each value once its flush
// succeeded. Never returns.
[[noreturn]] void writeForever(const std::filesystem::path& folder, int reportFd) {
  ::alarm(30);  // a child whose parent died does not linger
  SettingsStore store(folder);
  std::int32_t counter = store.getInt("Counter");
  if (!report(reportFd, counter)) ::_exit(3);
  for (;;) {
    ++counter;
    store.setInt("Counter", counter);
    store.setFloat("Half", float(counter) * 0.5f);
    for (int i = 0; i < kPaddingKeys; ++i)
      store.setInt(paddingKey(i), counter + i);
    if (store.flush() && !report(reportFd, counter)) ::_exit(3);
  }
}

TEST(SettingsStoreCrash, AKillAtAnyMomentLeavesAFileThatLoadsWithAWrittenValue) {
  TempFolder folder("store");
  constexpr int kRounds = 200;
  std::mt19937 random(52);
  // The kill waits for a few finished writes, then a random part of the writer's own period, so
  // that it lands at every phase whatever the speed of the machine (or build). Every other kill
  // aims at the end of a period, where the file operations run after the encoding.
  std::uniform_int_distribution<int> writesBeforeKill(0, 2);
  std::uniform_real_distribution<double> anyPhase(0.0, 1.5), latePhase(0.7, 1.02);
  double microsPerWrite = 5000.0;  // until measured

  std::int32_t onDisk = 0;  // what the file held when the round began
  int killsInsideAWrite = 0;
  for (int round = 0; round < kRounds; ++round) {
    int pipeFds[2];
    ASSERT_EQ(::pipe2(pipeFds, O_CLOEXEC), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipeFds[0]);
      writeForever(folder.path(), pipeFds[1]);
    }
    ::close(pipeFds[1]);
    const int writes = writesBeforeKill(random);
    const double phase = round % 2 ? latePhase(random) : anyPhase(random);
    std::int32_t confirmed = -1, value = 0;
    auto last = std::chrono::steady_clock::now();
    for (int i = 0; i <= writes && receive(pipeFds[0], value); ++i) {
      auto now = std::chrono::steady_clock::now();
      if (i > 0) microsPerWrite = std::chrono::duration<double, std::micro>(now - last).count();
      last = now;
      confirmed = value;
    }
    const int delay = int(phase * microsPerWrite);
    std::this_thread::sleep_for(std::chrono::microseconds(delay));
    ::kill(child, SIGKILL);
    int waitStatus = 0;
    ASSERT_EQ(::waitpid(child, &waitStatus, 0), child);
    ASSERT_TRUE(WIFSIGNALED(waitStatus) && WTERMSIG(waitStatus) == SIGKILL)
        << "the writer stopped on its own, status " << waitStatus;

    while (receive(pipeFds[0], value)) confirmed = value;
    ::close(pipeFds[0]);

    SCOPED_TRACE("round " + std::to_string(round) + ", killed " + std::to_string(delay) +
                 " us after write " + std::to_string(writes));
    ASSERT_GE(confirmed, onDisk) << "the writer did not start from the file's value";
    // A temp file left behind means the kill came between its creation and its rename.
    const std::string temp = std::string(SettingsStore::kFileName) + ".tmp-" + std::to_string(child);
    if (std::filesystem::exists(folder.path() / temp)) ++killsInsideAWrite;
    SettingsStore check(folder.path());
    const auto status = check.loadStatus();
    ASSERT_TRUE(status == SettingsStore::LoadStatus::Loaded ||
                status == SettingsStore::LoadStatus::NoFile)
        << "the file did not load (status " << int(status) << ")";
    if (status == SettingsStore::LoadStatus::NoFile) {
      ASSERT_EQ(onDisk, 0) << "a written file disappeared";
      ASSERT_EQ(confirmed, 0) << "a confirmed write is not on disk";
      continue;
    }
    const std::int32_t counter = check.getInt("Counter", -1);
    // The confirmed value, or the one whose write the kill interrupted after its rename.
    ASSERT_TRUE(counter == confirmed || counter == confirmed + 1)
        << "file holds " << counter << ", last confirmed " << confirmed;
    ASSERT_EQ(check.getFloat("Half"), float(counter) * 0.5f) << "values from two writes mixed";
    ASSERT_EQ(check.getInt(paddingKey(kPaddingKeys - 1), -1), counter + kPaddingKeys - 1);
    onDisk = counter;
  }
  // Each open removed the temp file of the writer killed before it.
  EXPECT_EQ(entries(folder.path()), std::vector<std::string>{SettingsStore::kFileName});
  // Kills that all missed the writes would prove nothing.
  EXPECT_GE(killsInsideAWrite, kRounds / 50);
  std::printf("%d of %d kills landed inside a write; last write period %.0f us\n", killsInsideAWrite,
              kRounds, microsPerWrite);
}

}  // namespace
