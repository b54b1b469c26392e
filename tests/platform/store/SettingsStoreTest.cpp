/*
 * Checks a store that keeps int and float values by key in a folder on disk. The tests change one
 * store object, get it written by a flush, by ticks of game time or by its destructor, and then
 * mostly open a second store on the same folder, so that the file is compared and not the first
 * object's memory. The fixture gives each test a temporary folder and an emptied recent log, which
 * matters because some tests count log lines. Times are plain numbers handed to tick, so nothing
 * here sleeps.
 */
#include "platform/log/Log.h"
#include "platform/store/SettingsStore.h"
#include "platform/store/FileBytes.h"
#include "support/LogLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>

using platform::SettingsStore;
namespace fs = std::filesystem;

using testing_support::logLinesWith;

namespace {

using Status = SettingsStore::LoadStatus;

// Compares floats by representation, because -0.0f == 0.0f is true and an ordinary comparison
// would miss a lost sign.
std::uint32_t bits(float f) { return std::bit_cast<std::uint32_t>(f); }

// What a fresh store finds on disk under `key` (the writer's memory is not consulted).
std::optional<std::int32_t> intOnDisk(const fs::path& folder, std::string_view key) {
  // Constructing a store reads the file anew. Nothing is set on this one, so it has no change of
  // its own to write over the file being examined.
  SettingsStore disk(folder);
  if (!disk.hasKey(key)) return std::nullopt;
  // A key holding a float passes hasKey but yields the fallback here, so -1 can mean the wrong
  // type, while nullopt means the key is absent.
  return disk.getInt(key, -1);
}

std::optional<float> floatOnDisk(const fs::path& folder, std::string_view key) {
  SettingsStore disk(folder);
  if (!disk.hasKey(key)) return std::nullopt;
  return disk.getFloat(key, -1.0f);
}

// The log and its echo setting are global to the process, so SetUp empties the one and TearDown
// turns the other back on for tests that follow.
class SettingsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setLogEcho(false);
    platform::clearRecentLog();
  }
  void TearDown() override { platform::setLogEcho(true); }

  TempFolder dir{"store"};
};

// ---- persistence ----

TEST_F(SettingsStoreTest, ValuesSurviveAReloadWithTheirTypes) {
  // Neither of these two folder levels exists yet, so the flush has to create both before it can
  // write.
  const fs::path folder = dir.path() / "missing" / "data";
  struct Entry {
    std::string key;
    SettingsStore::Value value;
  };
  const std::vector<Entry> stored = {
      {"CurrentLevel", std::int32_t(6)},
      {"Level", std::int32_t(12)},
      {"Lowest", std::numeric_limits<std::int32_t>::min()},
      {"Highest", std::numeric_limits<std::int32_t>::max()},
      {"Sensivity", 0.3f},
      {"Whole", 2.0f},  // an integral float must come back as a float
      {"NegativeZero", -0.0f},
      {"Smallest", std::numeric_limits<float>::denorm_min()},
      {"Largest", -FLT_MAX},
      {std::string(SettingsStore::kMaxKeyBytes, 'k'), std::int32_t(1)},
      {"", std::int32_t(-5)},
      {"a \"quoted\" \\ key\n", 0.5f},
      {"\xd0\xba\xd0\xbb\xd1\x8e\xd1\x87", std::int32_t(7)},  // UTF-8 text
  };
  {
    SettingsStore store(folder);
    EXPECT_EQ(store.loadStatus(), Status::NoFile);
    // An absent key yields the caller's fallback, or zero without one. Reading must not create the
    // key either, which hasKey confirms after these four reads.
    EXPECT_EQ(store.getInt("CurrentLevel"), 0);
    EXPECT_EQ(store.getFloat("Sensivity"), 0.0f);
    EXPECT_EQ(store.getFloat("Sensivity", 0.3f), 0.3f);
    EXPECT_EQ(store.getInt("CurrentLevel", 1), 1);
    EXPECT_FALSE(store.hasKey("CurrentLevel"));
    for (const auto& e : stored) {
      if (const auto* i = std::get_if<std::int32_t>(&e.value))
        store.setInt(e.key, *i);
      else
        store.setFloat(e.key, std::get<float>(e.value));
    }
    ASSERT_TRUE(store.flush());
  }
  // The temp file is gone once the write is done.
  EXPECT_EQ(entries(folder), std::vector<std::string>{SettingsStore::kFileName});
  // Neither a first run without a file nor the unusual keys and extreme values above may leave a
  // log line about settings.
  EXPECT_EQ(logLinesWith("settings"), 0u);

  SettingsStore reloaded(folder);
  EXPECT_EQ(reloaded.loadStatus(), Status::Loaded);
  for (const auto& e : stored) {
    SCOPED_TRACE(e.key);
    ASSERT_TRUE(reloaded.hasKey(e.key));
    if (const auto* i = std::get_if<std::int32_t>(&e.value)) {
      EXPECT_EQ(reloaded.getInt(e.key, 99), *i);
      // No stored value is 99, so getting 99 back proves that the type was refused. A converting
      // read would give 6.0f for the integer 6.
      EXPECT_EQ(reloaded.getFloat(e.key, 99.0f), 99.0f) << "an integer read as a float";
    } else {
      EXPECT_EQ(bits(reloaded.getFloat(e.key, 99.0f)), bits(std::get<float>(e.value)));
      EXPECT_EQ(reloaded.getInt(e.key, 99), 99) << "a float read as an integer";
    }
  }
  EXPECT_FALSE(reloaded.hasKey("End"));
  EXPECT_EQ(reloaded.getInt("End"), 0);
}

TEST_F(SettingsStoreTest, ReplacingTypesAndDeletingPersist) {
  {
    SettingsStore store(dir.path());
    store.setInt("CurrentLevel", 4);
    store.setInt("Level", 9);
    store.setFloat("Sensivity", 0.8f);
  }  // written by the destructor
  {
    SettingsStore store(dir.path());
    EXPECT_EQ(store.getInt("Level"), 9);
    // The key held the integer 4. Storing a float must replace that entry and not add a second
    // one, so after the reload getInt falls back to -1 while getFloat gives 1.5f.
    store.setFloat("CurrentLevel", 1.5f);
    store.deleteKey("Level");
    store.deleteKey("NeverThere");
    ASSERT_TRUE(store.flush());
  }
  {
    SettingsStore store(dir.path());
    EXPECT_EQ(store.getInt("CurrentLevel", -1), -1);
    EXPECT_EQ(store.getFloat("CurrentLevel"), 1.5f);
    EXPECT_FALSE(store.hasKey("Level"));
    EXPECT_EQ(store.getFloat("Sensivity"), 0.8f);
    store.deleteAll();
    EXPECT_FALSE(store.hasKey("Sensivity"));
    ASSERT_TRUE(store.flush());
  }
  SettingsStore store(dir.path());
  // Deleting every key still leaves a file behind, hence Loaded and not NoFile.
  EXPECT_EQ(store.loadStatus(), Status::Loaded);
  EXPECT_FALSE(store.hasKey("CurrentLevel"));
  EXPECT_FALSE(store.hasKey("Sensivity"));
}

// ---- coalescing ----

TEST_F(SettingsStoreTest, WritesWaitAQuarterSecondOfGameTimeOrAFlush) {
  SettingsStore store(dir.path());
  store.tick(10.0);
  // setInt takes no time, so the change counts from the last tick, 10.0. It is due at 10.0 + 0.25
  // = 10.25, and the tick at 10.249 must still write nothing.
  store.setInt("Music", 1);
  store.tick(10.1);
  store.tick(10.249);
  EXPECT_FALSE(fs::exists(store.file())) << "written before 250 ms";
  EXPECT_EQ(store.writeCount(), 0u);
  store.tick(10.25);
  EXPECT_EQ(store.writeCount(), 1u);
  EXPECT_EQ(intOnDisk(dir.path(), "Music"), 1);
  EXPECT_FALSE(store.dirty());

  // Nothing pending: time alone writes nothing, nor does storing the same value again.
  store.tick(11.0);
  // Storing an equal value leaves the store clean, so the tick a second later finds nothing to
  // write.
  store.setInt("Music", 1);
  store.tick(12.0);
  EXPECT_EQ(store.writeCount(), 1u);

  store.setInt("Music", 0);
  store.setInt("Sound", 1);
  // Only 0.2 s have passed since the tick at 12.0, so the file still shows the old state. The
  // flush then writes both changes at once and the count rises by one.
  store.tick(12.2);
  EXPECT_EQ(intOnDisk(dir.path(), "Music"), 1);
  EXPECT_EQ(intOnDisk(dir.path(), "Sound"), std::nullopt);
  ASSERT_TRUE(store.flush());
  EXPECT_EQ(store.writeCount(), 2u);
  EXPECT_EQ(intOnDisk(dir.path(), "Music"), 0);
  EXPECT_EQ(intOnDisk(dir.path(), "Sound"), 1);
  // The two changes would have been due at 12.25. The flush must also end that wait, or this tick
  // would write again.
  store.tick(12.3);
  EXPECT_EQ(store.writeCount(), 2u) << "the flushed change was written twice";
}

TEST_F(SettingsStoreTest, AChangeBeforeTheFirstTickWaitsFromThatTick) {
  SettingsStore store(dir.path());
  // No tick has given the store a time yet, so the wait starts at 5.0: 5.2 is too early and 5.25
  // is due.
  store.setFloat("Sensivity", 0.5f);
  store.tick(5.0);
  store.tick(5.2);
  EXPECT_EQ(store.writeCount(), 0u);
  store.tick(5.25);
  EXPECT_EQ(store.writeCount(), 1u);
  EXPECT_EQ(floatOnDisk(dir.path(), "Sensivity"), 0.5f);
}

TEST_F(SettingsStoreTest, ASliderDragNeverWaitsLongerThanAQuarterSecond) {
  SettingsStore store(dir.path());
  constexpr int kFps = 60;
  constexpr int kFrames = 2 * kFps;
  // 60 / 4 = 15 frames. The wait must run from the first unsaved change; if each new change
  // restarted it, nothing would be written until the drag ended.
  constexpr int kMaxLagFrames = kFps / 4;
  double now = 0.0;
  for (int frame = 1; frame <= kFrames; ++frame) {
    store.setFloat("Sensivity", float(frame));  // the slider moves every frame
    now += 1.0 / kFps;
    store.tick(now);
    auto disk = floatOnDisk(dir.path(), "Sensivity");
    // No file yet counts as 0, which passes up to frame 15 (15 - 15 = 0). At frame 16 the file
    // must hold at least 1.
    float written = disk.value_or(0.0f);
    ASSERT_GE(written, float(frame - kMaxLagFrames)) << "frame " << frame;
  }
  // 120 / 15 = 8 writes at most for 120 changes.
  EXPECT_LE(store.writeCount(), std::uint64_t(kFrames / kMaxLagFrames));
  ASSERT_TRUE(store.flush());
  EXPECT_EQ(floatOnDisk(dir.path(), "Sensivity"), float(kFrames));
}

// ---- refused keys and values from code ----

TEST_F(SettingsStoreTest, CodeCannotStoreWhatTheFileCouldNotHold) {
  const std::string longKey(SettingsStore::kMaxKeyBytes + 1, 'k');
  struct Case {
    const char* name;
    std::function<void(SettingsStore&)> set;
    std::string key;
  };
  const std::vector<Case> cases = {
      {"int under a long key", [&](SettingsStore& s) { s.setInt(longKey, 1); }, longKey},
      {"float under a long key", [&](SettingsStore& s) { s.setFloat(longKey, 1.0f); }, longKey},
      {"key not UTF-8", [](SettingsStore& s) { s.setInt("bad\xff", 1); }, "bad\xff"},
      {"NaN", [](SettingsStore& s) { s.setFloat("Sensivity", std::nanf("")); }, "Sensivity"},
      {"infinity",
       [](SettingsStore& s) { s.setFloat("Sensivity", std::numeric_limits<float>::infinity()); },
       "Sensivity"},
      {"minus infinity",
       [](SettingsStore& s) { s.setFloat("Sensivity", -std::numeric_limits<float>::infinity()); },
       "Sensivity"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A folder and an emptied log for each case, so that the single refusal line and the missing
    // file belong to this case alone.
    TempFolder folder("store");
    platform::clearRecentLog();
    {
      SettingsStore store(folder.path());
      c.set(store);
      EXPECT_FALSE(store.hasKey(c.key));
      EXPECT_FALSE(store.dirty());
      EXPECT_EQ(logLinesWith("settings: refused"), 1u);
    }
    SettingsStore reloaded(folder.path());
    // A refused value leaves the store clean, so its destructor wrote no file.
    EXPECT_EQ(reloaded.loadStatus(), Status::NoFile);
  }
}

// ---- data folder ----

TEST_F(SettingsStoreTest, DefaultFolderFollowsXdgThenHome) {
  struct Case {
    const char* xdg;  // nullptr: unset
    const char* home;
    const char* expected;
  };
  const Case cases[] = {
      {"/xdg/data", "/home/p", "/xdg/data/doors52"},
      {nullptr, "/home/p", "/home/p/.local/share/doors52"},
      {"", "/home/p", "/home/p/.local/share/doors52"},
      {"relative/data", "/home/p", "/home/p/.local/share/doors52"},
  };
  // Keeps unset apart from empty, and copies the text because a later setenv may invalidate the
  // pointer from getenv.
  auto saved = [](const char* name) -> std::optional<std::string> {
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
  };
  auto restore = [](const char* name, const std::optional<std::string>& v) {
    if (v) ::setenv(name, v->c_str(), 1);
    else ::unsetenv(name);
  };
  const auto xdg = saved("XDG_DATA_HOME"), home = saved("HOME");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
    restore("XDG_DATA_HOME", c.xdg ? std::optional<std::string>(c.xdg) : std::nullopt);
    ::setenv("HOME", c.home, 1);
    EXPECT_EQ(SettingsStore::defaultFolder(), fs::path(c.expected));
  }
  // The environment is shared by the whole process. The loop uses EXPECT and not ASSERT, so a
  // failed case still reaches these two lines.
  restore("XDG_DATA_HOME", xdg);
  restore("HOME", home);
}

}  // namespace
