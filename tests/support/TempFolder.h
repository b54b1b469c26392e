#pragma once

// A folder of a test's own for settings, assets or output files.

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace testing_support {

/// A fresh folder under the system's temp folder ("doors52-<what>-XXXXXX"), removed with
/// everything in it.
class TempFolder {
 public:
  explicit TempFolder(const std::string& what = "test") {
    std::string pattern = (std::filesystem::temp_directory_path() / ("doors52-" + what + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temp folder from " + pattern);
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace testing_support
