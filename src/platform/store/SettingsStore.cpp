#include "platform/store/SettingsStore.h"

#include "platform/log/Log.h"
#include "platform/store/SettingsFile.h"

#include <cmath>
#include <cstdlib>
#include <exception>

#include <pwd.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr const char* kAppFolder = "doors52";

// Frame clocks are sums of frame steps and can land a hair short of the exact deadline.
constexpr double kClockSlack = 1e-9;

bool sameValue(const SettingsStore::Value& a, const SettingsStore::Value& b) {
  if (a.index() != b.index()) return false;
  if (const auto* i = std::get_if<std::int32_t>(&a)) return *i == std::get<std::int32_t>(b);
  // Bitwise, so that 0.0 and -0.0 count as different values. The builtin, as the browser
  // build's library has no std::bit_cast.
  return __builtin_bit_cast(std::uint32_t, std::get<float>(a)) ==
         __builtin_bit_cast(std::uint32_t, std::get<float>(b));
}

}  // namespace

std::filesystem::path SettingsStore::defaultFolder() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // Relative values are invalid for XDG variables and must be ignored.
  if (xdg && *xdg && std::filesystem::path(xdg).is_absolute())
    return std::filesystem::path(xdg) / kAppFolder;
  const char* home = std::getenv("HOME");
  if (!home || !*home) {
    const passwd* user = ::getpwuid(::getuid());
    home = user ? user->pw_dir : nullptr;
  }
  if (home && *home) return std::filesystem::path(home) / ".local" / "share" / kAppFolder;
  return std::filesystem::path("doors52-data");
}

SettingsStore::SettingsStore(std::filesystem::path folder)
    : folder_(folder.empty() ? std::filesystem::path(".") : std::move(folder)),
      file_(folder_ / kFileName) {
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  if (ec) logLine("settings: cannot create " + folder_.string() + ": " + ec.message());
  load();
  settings_file::removeStaleTemps(file_);
}

SettingsStore::~SettingsStore() {
  try {
    flush();
  } catch (const std::exception&) {
    // Nothing more can be done for the values while being destroyed; flush has logged.
  }
}

void SettingsStore::load() {
  settings_file::ReadResult r = settings_file::read(file_, kMaxFileBytes, kMaxKeyBytes);
  switch (r.kind) {
    case settings_file::ReadResult::Kind::Missing:
      loadStatus_ = LoadStatus::NoFile;
      break;
    case settings_file::ReadResult::Kind::Ok:
      values_ = std::move(r.values);
      loadStatus_ = LoadStatus::Loaded;
      break;
    case settings_file::ReadResult::Kind::Bad:
      setAside(r.error);
      break;
  }
}

void SettingsStore::setAside(const std::string& reason) {
  std::string error;
  if (auto aside = settings_file::moveAside(file_, error)) {
    loadStatus_ = LoadStatus::SetAside;
    logLine("settings: " + file_.string() + " is unusable (" + reason + "); kept as " +
            aside->string() + "; starting with defaults");
  } else {
    // Writing would replace the only copy of the player's data: stay in memory instead.
    loadStatus_ = LoadStatus::Blocked;
    logLine("settings: " + file_.string() + " is unusable (" + reason +
            ") and could not be moved aside (" + error +
            "); starting with defaults, changes will not be saved");
  }
}

std::int32_t SettingsStore::getInt(std::string_view key, std::int32_t fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const auto* i = std::get_if<std::int32_t>(&it->second);
  return i ? *i : fallback;
}

float SettingsStore::getFloat(std::string_view key, float fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const auto* f = std::get_if<float>(&it->second);
  return f ? *f : fallback;
}

bool SettingsStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

bool SettingsStore::acceptKey(std::string_view key, const char* what) {
  if (key.size() > kMaxKeyBytes) {
    logLine("settings: refused to store " + std::string(what) + " under a key of " +
            std::to_string(key.size()) + " bytes (limit " + std::to_string(kMaxKeyBytes) + ")");
    return false;
  }
  if (!hasKey(key) && !settings_file::isStorableKey(key)) {
    logLine("settings: refused to store " + std::string(what) +
            " under a key that is not valid UTF-8");
    return false;
  }
  return true;
}

void SettingsStore::setInt(std::string_view key, std::int32_t value) {
  if (acceptKey(key, "an integer")) put(key, value);
}

void SettingsStore::setFloat(std::string_view key, float value) {
  if (!std::isfinite(value)) {
    // The file format has no spelling for these; storing one would lose the whole file.
    logLine("settings: refused to store a non-finite float under \"" +
            std::string(key.substr(0, 48)) + "\"");
    return;
  }
  if (acceptKey(key, "a float")) put(key, value);
}

void SettingsStore::put(std::string_view key, Value value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), value);
  } else if (sameValue(it->second, value)) {
    return;  // the start-up code re-stores what it read; that is no change to write
  } else {
    it->second = value;
  }
  markDirty();
}

void SettingsStore::deleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  markDirty();
}

void SettingsStore::deleteAll() {
  if (values_.empty()) return;
  values_.clear();
  markDirty();
}

void SettingsStore::markDirty() {
  dirty_ = true;
  if (!dirtySince_) dirtySince_ = lastTick_;
}

void SettingsStore::tick(double nowSeconds) {
  lastTick_ = nowSeconds;
  if (!dirty_) return;
  // A clock that went back (a new clock) restarts the wait rather than stalling it.
  if (!dirtySince_ || nowSeconds < *dirtySince_) dirtySince_ = nowSeconds;
  if (nowSeconds - *dirtySince_ + kClockSlack < kCoalesceSeconds) return;
  if (!flush()) dirtySince_ = nowSeconds;
}

bool SettingsStore::flush() {
  if (!dirty_) return true;
  if (loadStatus_ == LoadStatus::Blocked) return fail("the unusable file could not be moved aside");
  std::string error;
  try {
    std::string bytes = settings_file::encode(values_);
    if (bytes.size() > kMaxFileBytes)
      error = "it would be " + std::to_string(bytes.size()) + " bytes, over the limit of " +
              std::to_string(kMaxFileBytes);
    else
      error = settings_file::writeAtomically(file_, bytes);
  } catch (const std::exception& e) {
    error = e.what();
  }
  if (!error.empty()) return fail(error);
  dirty_ = false;
  dirtySince_.reset();
  failureLogged_ = false;
  ++writeCount_;
  return true;
}

bool SettingsStore::fail(const std::string& reason) {
  // A full disk would fail every frame; one line per run of failures is enough.
  if (!failureLogged_)
    logLine("settings: could not save " + file_.string() + ": " + reason +
            "; keeping the values in memory");
  failureLogged_ = true;
  return false;
}

}  // namespace platform
