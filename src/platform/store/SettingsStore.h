#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

/// Persistent key-value store of 32-bit integers and floats under text keys (progress, options).
/// Lives in one file of a data folder. Main thread only.
///
/// Changes are kept in memory and written by `tick` once they are 250 ms old, or at once by
/// `flush`. Every write replaces the file atomically, so after a crash or power loss the file
/// holds either the old or the new contents. A file that cannot be read or holds bad data is
/// moved aside under a new name (one log line) and the store starts empty.
class SettingsStore {
 public:
  /// Keys longer than this (bytes) are refused, from code and from the file.
  static constexpr std::size_t kMaxKeyBytes = 256;
  /// Files larger than this (bytes) are refused on load and never written.
  static constexpr std::uintmax_t kMaxFileBytes = 1u << 20;
  /// How long (game seconds) a change may wait in memory before `tick` writes it.
  static constexpr double kCoalesceSeconds = 0.25;
  /// Name of the store file inside the data folder.
  static constexpr const char* kFileName = "settings.json";

  /// What the constructor found on disk.
  enum class LoadStatus {
    NoFile,    ///< no store file yet (first run)
    Loaded,    ///< the file was read
    SetAside,  ///< the file was bad, moved aside; the store starts empty
    Blocked,   ///< the file was bad and could not be moved aside; the store starts empty and
               ///< never writes, so the bad file is not lost
  };

  /// The user's data folder: $XDG_DATA_HOME/doors52 when that is an absolute path, else
  /// $HOME/.local/share/doors52 (home from the password database when HOME is unset), else
  /// ./doors52-data. The app lets `--data-dir` override it.
  static std::filesystem::path defaultFolder();

  /// Opens the store in `folder` (created when missing) and loads its file.
  explicit SettingsStore(std::filesystem::path folder);
  /// Writes pending changes (see `flush`).
  ~SettingsStore();

  /// What one key holds, and all of them, in key order.
  using Value = std::variant<std::int32_t, float>;
  using Values = std::map<std::string, Value, std::less<>>;

  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  /// The integer under `key`; `fallback` when absent or when the key holds a float.
  std::int32_t getInt(std::string_view key, std::int32_t fallback = 0) const;
  /// The float under `key`; `fallback` when absent or when the key holds an integer.
  float getFloat(std::string_view key, float fallback = 0.0f) const;
  /// True when `key` holds a value of either type.
  bool hasKey(std::string_view key) const;

  /// Stores an integer (replacing a float under the same key). A key longer than
  /// kMaxKeyBytes or not valid UTF-8 is refused with a log line.
  void setInt(std::string_view key, std::int32_t value);
  /// Stores a float, as for `setInt`; a non-finite value is refused too.
  void setFloat(std::string_view key, float value);
  /// Removes `key` if present.
  void deleteKey(std::string_view key);
  /// Removes every key.
  void deleteAll();

  /// Called once per frame with the engine clock (seconds). Writes when the oldest unsaved change
  /// is kCoalesceSeconds old; a change is dated by the latest tick before it (the first tick
  /// after it when none came before). A failed write is retried after another kCoalesceSeconds.
  void tick(double nowSeconds);
  /// Writes pending changes now (on quit, on going to the background, before a scene load).
  /// True when the file holds what memory holds. A failure is logged once until a write succeeds;
  /// the values stay in memory.
  bool flush();

  /// True when memory holds changes not yet on disk.
  bool dirty() const { return dirty_; }
  LoadStatus loadStatus() const { return loadStatus_; }
  /// Full path of the store file.
  const std::filesystem::path& file() const { return file_; }
  /// Number of successful writes since opening (diagnostics and tests).
  std::uint64_t writeCount() const { return writeCount_; }

 private:
  bool acceptKey(std::string_view key, const char* what);
  void put(std::string_view key, Value value);
  void markDirty();
  void load();
  void setAside(const std::string& reason);
  bool fail(const std::string& reason);

  std::filesystem::path folder_;
  std::filesystem::path file_;
  Values values_;
  LoadStatus loadStatus_ = LoadStatus::NoFile;
  bool dirty_ = false;
  bool failureLogged_ = false;
  std::optional<double> dirtySince_;
  std::optional<double> lastTick_;
  std::uint64_t writeCount_ = 0;
};

}  // namespace platform
