/*
 * Puts hand-made files, folders and links where a SettingsStore keeps its data, then checks what
 * loads, what is set aside and what remains on disk when a write fails. A file the store refuses
 * is moved to a ".corrupt-" name and the store starts with defaults. A write goes to a temp file
 * named after the process id, which then replaces the store file, so the tests can block either
 * step. Several checks count log lines, which is why the log is cleared before the part being
 * measured.
 */
#include "platform/log/Log.h"
#include "platform/store/SettingsStore.h"
#include "platform/store/FileBytes.h"
#include "support/LogLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <sys/wait.h>
#include <unistd.h>

using platform::SettingsStore;
namespace fs = std::filesystem;

using testing_support::logLinesWith;

namespace {

using Status = SettingsStore::LoadStatus;

// Finds files by prefix: rfind with position 0 matches only at the start of a name. The result is
// sorted by name, and callers must not take that for the order in which the files were set aside.
std::vector<fs::path> setAsideFiles(const fs::path& folder) {
  std::vector<fs::path> found;
  for (const auto& name : entries(folder))
    if (name.rfind(std::string(SettingsStore::kFileName) + ".corrupt-", 0) == 0)
      found.push_back(folder / name);
  return found;
}

// A valid file padded with trailing spaces to exactly `size` bytes.
std::string paddedTo(std::string json, size_t size) {
  // JSON allows trailing spaces, so the content stays valid while the size grows. The size must
  // not be below the text's length, or resize would cut the text off.
  json.resize(size, ' ');
  return json;
}

// One-byte characters, so the length in characters is also the length in bytes that the key limit
// counts.
std::string key(size_t bytes) { return std::string(bytes, 'k'); }

// The temp file this process writes before renaming it over the store file.
fs::path ownTemp(const fs::path& folder) {
  // The store under test runs in this same process, so the process id here is the one it will use,
  // and a test can put an obstacle exactly where the next write goes.
  return folder / (std::string(SettingsStore::kFileName) + ".tmp-" + std::to_string(::getpid()));
}

class SettingsStoreFileTest : public ::testing::Test {
 protected:
  // Echo and the recent log belong to the whole process, not to a store: lines left by an earlier
  // test would upset the counts, and TearDown has to turn echo back on for the tests that follow.
  void SetUp() override {
    platform::setLogEcho(false);
    platform::clearRecentLog();
  }
  void TearDown() override { platform::setLogEcho(true); }

  fs::path storeFile(const TempFolder& folder) const { return folder.path() / SettingsStore::kFileName; }
};

// ---- files written by hand or by other versions ----

TEST_F(SettingsStoreFileTest, HandWrittenFilesAtTheLimitsLoad) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string key;
    SettingsStore::Value expected;
  };
  // These rows sit on the accepted side of a limit; the next test holds their neighbours, such as
  // a key of 257 bytes, a file one byte larger and 2147483648. The smallest integer is written as
  // -2147483647 - 1 because 2147483648 does not fit an int.
  const std::vector<Case> cases = {
      {"sections may be missing", R"({"format":1,"ints":{"End":1}})", "End", std::int32_t(1)},
      {"a float written as an integer", "{\n \"format\": 1,\n \"floats\": {\"Sensivity\": 1}\n}",
       "Sensivity", 1.0f},
      {"largest integer", R"({"format":1,"ints":{"k":2147483647}})", "k", std::int32_t(2147483647)},
      {"smallest integer", R"({"format":1,"ints":{"k":-2147483648}})", "k",
       std::int32_t(-2147483647 - 1)},
      {"key of 256 bytes", R"({"format":1,"ints":{")" + key(256) + R"(":3}})", key(256),
       std::int32_t(3)},
      {"file of exactly 1 MiB",
       paddedTo(R"({"format":1,"ints":{"Level":8}})", SettingsStore::kMaxFileBytes), "Level",
       std::int32_t(8)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder("store");
    writeBytes(storeFile(folder), c.bytes);
    SettingsStore store(folder.path());
    EXPECT_EQ(store.loadStatus(), Status::Loaded);
    ASSERT_TRUE(store.hasKey(c.key));
    // The type held by the expected value picks the getter. The fallback 99 equals none of the
    // expected values, so a value that was not loaded cannot pass by accident.
    if (const auto* i = std::get_if<std::int32_t>(&c.expected))
      EXPECT_EQ(store.getInt(c.key, 99), *i);
    else
      EXPECT_EQ(store.getFloat(c.key, 99.0f), std::get<float>(c.expected));
    EXPECT_TRUE(setAsideFiles(folder.path()).empty());
  }
}

TEST_F(SettingsStoreFileTest, BadFilesAreSetAsideAndTheGameStartsWithDefaults) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  // 600,000 bytes in total, below the 1 MiB limit, so these files are refused for their content
  // and not for their size. A parser that recursed once per bracket could run out of stack here.
  const std::string deep = std::string(300000, '[') + std::string(300000, ']');
  // Many rows hold a usable CurrentLevel of 5 beside the fault, so a store that kept the good part
  // of a bad file would be caught by the checks below.
  const std::vector<Case> cases = {
      {"cut short", R"({"format":1,"ints":{"CurrentLevel":)"},
      {"empty", ""},
      {"binary junk", std::string("\0\x01\xfe\xff", 4)},
      {"top level not an object", R"([{"format":1}])"},
      {"no format", R"({"ints":{"CurrentLevel":5}})"},
      {"unknown format", R"({"format":2,"ints":{"CurrentLevel":5}})"},
      {"unknown member", R"({"format":1,"ints":{"CurrentLevel":5},"extra":0})"},
      {"section not an object", R"({"format":1,"ints":[5]})"},
      {"fractional integer", R"({"format":1,"ints":{"CurrentLevel":1.5}})"},
      {"integer as text", R"({"format":1,"ints":{"CurrentLevel":"5"}})"},
      {"integer as bool", R"({"format":1,"ints":{"CurrentLevel":true}})"},
      {"integer above 32 bits", R"({"format":1,"ints":{"CurrentLevel":2147483648}})"},
      {"integer below 32 bits", R"({"format":1,"ints":{"CurrentLevel":-2147483649}})"},
      {"integer above 64 bits", R"({"format":1,"ints":{"CurrentLevel":18446744073709551616}})"},
      {"float as null", R"({"format":1,"floats":{"Sensivity":null}})"},
      {"float as text", R"({"format":1,"floats":{"Sensivity":"0.3"}})"},
      {"float beyond 32 bits", R"({"format":1,"floats":{"Sensivity":1e39}})"},
      {"non-finite float", R"({"format":1,"floats":{"Sensivity":1e999}})"},
      {"nested value", R"({"format":1,"ints":{"CurrentLevel":{"v":5}}})"},
      {"key of 257 bytes", R"({"format":1,"ints":{"CurrentLevel":5,")" + key(257) + R"(":1}})"},
      {"key both integer and float",
       R"({"format":1,"ints":{"CurrentLevel":5},"floats":{"CurrentLevel":5.0}})"},
      {"key not UTF-8", "{\"format\":1,\"ints\":{\"CurrentLevel\":5,\"\xff\":1}}"},
      {"file over 1 MiB",
       paddedTo(R"({"format":1,"ints":{"CurrentLevel":5}})", SettingsStore::kMaxFileBytes + 1)},
      {"deep nesting", R"({"format":1,"ints":{"CurrentLevel":5},"x":)" + deep + "}"},
      {"deep nesting as a value", R"({"format":1,"ints":{"CurrentLevel":5,"x":)" + deep + "}}"},
      {"deep nesting as the format", R"({"format":)" + deep + R"(,"ints":{"CurrentLevel":5}})"},
      {"deep nesting at the top", deep},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder("store");
    writeBytes(storeFile(folder), c.bytes);
    // Cleared for each case, because exactly one line is expected from the open that follows.
    platform::clearRecentLog();
    {
      // The inner scope ends this store before the folder is opened again below.
      SettingsStore store(folder.path());
      EXPECT_EQ(store.loadStatus(), Status::SetAside);
      EXPECT_FALSE(store.hasKey("CurrentLevel"));
      EXPECT_EQ(store.getInt("CurrentLevel"), 0);
      EXPECT_EQ(store.getFloat("Sensivity", 0.3f), 0.3f);

      auto aside = setAsideFiles(folder.path());
      ASSERT_EQ(aside.size(), 1u);
      EXPECT_EQ(readBytes(aside[0]), c.bytes) << "the bad file was not kept as it was";
      EXPECT_FALSE(fs::exists(storeFile(folder)));
      auto lines = platform::recentLogLines();
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_NE(lines[0].find(storeFile(folder).string()), std::string::npos) << lines[0];
      EXPECT_NE(lines[0].find(aside[0].string()), std::string::npos) << lines[0];
      // The deep nesting rows would put hundreds of kilobytes into the log if the message quoted
      // the value.
      EXPECT_LT(lines[0].size(), 600u) << "the bad value is quoted whole";

      // Setting a file aside must leave the store usable: the new value goes into a fresh file
      // under the normal name.
      store.setInt("CurrentLevel", 3);
      ASSERT_TRUE(store.flush());
    }
    SettingsStore reloaded(folder.path());
    EXPECT_EQ(reloaded.loadStatus(), Status::Loaded);
    EXPECT_EQ(reloaded.getInt("CurrentLevel"), 3);
    // Still one: the second open found a good file and set nothing aside.
    EXPECT_EQ(setAsideFiles(folder.path()).size(), 1u);
  }
}

TEST_F(SettingsStoreFileTest, AFolderInPlaceOfTheFileIsSetAsideWhole) {
  TempFolder folder("store");
  // A folder cannot be read as a file, but it can be moved like one, together with its contents.
  fs::create_directory(storeFile(folder));
  writeBytes(storeFile(folder) / "inside", "kept");
  SettingsStore store(folder.path());
  EXPECT_EQ(store.loadStatus(), Status::SetAside);
  auto aside = setAsideFiles(folder.path());
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(readBytes(aside[0] / "inside"), "kept");
  store.setInt("Level", 2);
  EXPECT_TRUE(store.flush());
}

TEST_F(SettingsStoreFileTest, EarlierSetAsideFilesAreNeverOverwritten) {
  TempFolder folder("store");
  const std::vector<std::string> bad = {"first {", "second {", "third {"};
  for (const auto& bytes : bad) {
    writeBytes(storeFile(folder), bytes);
    // Three opens in quick succession in one process, so the names of the set-aside files must
    // differ even when they are made almost at the same moment.
    SettingsStore store(folder.path());
    EXPECT_EQ(store.loadStatus(), Status::SetAside);
  }
  std::vector<std::string> kept;
  for (const auto& file : setAsideFiles(folder.path())) kept.push_back(readBytes(file));
  // Sorted by content, since the order of the file names is not part of what is promised.
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::string>{"first {", "second {", "third {"}));
}

TEST_F(SettingsStoreFileTest, TempFilesOfCrashedWritersAreRemovedAtOpen) {
  TempFolder folder("store");
  // Produces the id of a process that is certainly gone. The waitpid matters: until the child is
  // reaped its id still counts as existing. _exit skips the test framework's cleanup in the child.
  pid_t gone = ::fork();
  ASSERT_GE(gone, 0);
  if (gone == 0) ::_exit(0);
  ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);

  const std::string temp = std::string(SettingsStore::kFileName) + ".tmp-";
  const std::string crashed = temp + std::to_string(gone);
  // The parent is a process that is sure to exist, so its temp file has to be left alone.
  const std::string running = temp + std::to_string(::getppid());  // a writer still at work
  // Has the dead id but not the store's file name in front, so the cleanup must not touch it.
  const std::string other = "notes.tmp-" + std::to_string(gone);
  for (const auto& name : {crashed, running, other}) writeBytes(folder.path() / name, "partial");
  SettingsStore store(folder.path());
  std::vector<std::string> expected = {running, other};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(entries(folder.path()), expected);
}

// ---- write failures ----

TEST_F(SettingsStoreFileTest, AFailedWriteIsLoggedOnceAndKeepsTheValues) {
  struct Case {
    const char* name;
    std::function<void(const fs::path& data)> block;  // idempotent
    bool oldFileSurvives;
  };
  const char* kFailure = "settings: could not save";
  const std::vector<Case> cases = {
      {"disk full",
       [](const fs::path& data) {
         // Opening the temp file follows the link to /dev/full, where writes fail for lack of
         // space. The error code is ignored because the link may still be there from an earlier
         // call.
         std::error_code ec;
         fs::create_symlink("/dev/full", ownTemp(data), ec);
       },
       true},
      {"temp name taken by a folder",
       [](const fs::path& data) {
         // The inner folder keeps the obstacle from being empty, so a plain remove cannot clear it
         // out of the way.
         fs::create_directories(ownTemp(data) / "x");
       },
       true},
      {"file name taken by a folder",
       [](const fs::path& data) {
         // Here the temp file can be written, but it cannot replace a folder that is not empty.
         // The check keeps later calls from trying to remove the folder itself.
         if (!fs::is_directory(data / "settings.json")) fs::remove(data / "settings.json");
         fs::create_directories(data / "settings.json" / "x");
       },
       false},
      {"folder is a file",
       [](const fs::path& data) {
         // Replaces the whole data folder with a file, so not even a temp file can be created. On
         // later calls the path is already a file and is just written again.
         if (fs::is_directory(data)) fs::remove_all(data);
         writeBytes(data, "not a folder");
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder("store");
    const fs::path data = folder.path() / "data";
    {
      SettingsStore first(data);
      first.setInt("Level", 1);
    }
    const std::string oldBytes = readBytes(data / SettingsStore::kFileName);
    platform::clearRecentLog();

    // Opened before the obstacle is put in place, so the load succeeds and just the writes are
    // affected.
    SettingsStore store(data);
    c.block(data);
    store.setInt("Level", 2);
    EXPECT_FALSE(store.flush());
    // Put back before each attempt, because a failed write may have removed the obstacle while
    // cleaning up.
    c.block(data);
    EXPECT_FALSE(store.flush());
    c.block(data);
    store.tick(0.0);
    store.tick(1.0);  // the pending change is retried and fails again
    c.block(data);
    EXPECT_EQ(store.writeCount(), 0u);
    // Several attempts have failed by now, yet one line is expected: repeated failures stay quiet
    // until a write succeeds.
    EXPECT_EQ(logLinesWith(kFailure), 1u);
    EXPECT_TRUE(store.dirty());
    EXPECT_EQ(store.getInt("Level"), 2);
    if (c.oldFileSurvives) {
      EXPECT_EQ(readBytes(data / SettingsStore::kFileName), oldBytes);
    }

    // Once the obstacle is gone the values reach the disk; a new failure is reported again.
    fs::remove_all(data);
    // The data folder itself was just removed, so the flush has to create it again before writing.
    EXPECT_TRUE(store.flush());
    // A new store reads the value from disk, not from the memory of the first one.
    EXPECT_EQ(SettingsStore(data).getInt("Level"), 2);
    c.block(data);
    store.setInt("Level", 3);
    EXPECT_FALSE(store.flush());
    // The log was not cleared in between: one line from the first run of failures and one from
    // this, since the successful flush made failures worth reporting again.
    EXPECT_EQ(logLinesWith(kFailure), 2u);
    fs::remove_all(data);
  }
}

TEST_F(SettingsStoreFileTest, AStoreTooBigForItsFileIsNotWritten) {
  TempFolder folder("store");
  SettingsStore store(folder.path());
  store.setInt("Level", 1);
  ASSERT_TRUE(store.flush());
  const std::string oldBytes = readBytes(storeFile(folder));

  // Enough keys that the file would pass the load limit and be refused at the next start.
  const size_t keyBytes = SettingsStore::kMaxKeyBytes - 8;
  // With keys of 256 bytes and files of 1 MiB as the limits, this gives 4,229 keys of 248 bytes,
  // or 1,048,792 bytes of key text against a limit of 1,048,576. The keys alone pass it, whatever
  // the rest of the format adds.
  const size_t count = SettingsStore::kMaxFileBytes / keyBytes + 1;
  for (size_t i = 0; i < count; ++i) {
    // The leading number makes the keys distinct, and the padding brings them to the same length.
    std::string k = std::to_string(i);
    store.setInt(k + std::string(keyBytes - k.size(), 'k'), 1);
  }
  EXPECT_FALSE(store.flush());
  EXPECT_EQ(logLinesWith("over the limit"), 1u);
  // The refusal must come before the old file is touched, so the last good save survives.
  EXPECT_EQ(readBytes(storeFile(folder)), oldBytes);
  // Once the store is small again the next flush succeeds: the refusal does not stick.
  store.deleteAll();
  store.setInt("Level", 2);
  EXPECT_TRUE(store.flush());
}

}  // namespace
