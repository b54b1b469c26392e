#include "platform/store/SettingsStore.h"
#include "platform/store/TestFolder.h"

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
constexpr int kPaddingKeys = 2000;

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
      store.setInt("Padding " + std::to_string(i) + std::string(80, '.'), counter + i);
    if (store.flush() && !report(reportFd, counter)) ::_exit(3);
  }
}

TEST(SettingsStoreCrash, AKillAtAnyMomentLeavesAFileThatLoadsWithAWrittenValue) {
  TestFolder folder;
  constexpr int kRounds = 200;
  std::mt19937 random(52);
  // The kill waits for a few finished writes, then a random time into the ones after, so that it
  // lands at every phase of a write whatever the speed of the machine.
  std::uniform_int_distribution<int> writesBeforeKill(0, 2);
  std::uniform_int_distribution<int> killAfterMicros(0, 10000);
  const std::filesystem::path temp = folder.path() / (std::string(SettingsStore::kFileName) + ".tmp");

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
    const int delay = killAfterMicros(random);
    std::int32_t confirmed = -1, value = 0;
    for (int i = 0; i <= writes && receive(pipeFds[0], value); ++i) confirmed = value;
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
    if (std::filesystem::remove(temp)) ++killsInsideAWrite;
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
    ASSERT_EQ(check.getInt("Padding 0" + std::string(80, '.'), -1), counter);
    onDisk = counter;
  }
  EXPECT_EQ(entries(folder.path()), std::vector<std::string>{SettingsStore::kFileName});
  // Kills that all missed the writes would prove nothing.
  EXPECT_GE(killsInsideAWrite, kRounds / 20);
  std::printf("%d of %d kills landed inside a write\n", killsInsideAWrite, kRounds);
}

}  // namespace
