#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <glm/gtc/type_precision.hpp>

namespace platform {

/// An 8-bit RGBA picture held top row first, as PNG files store it. Pixel access uses screen
/// coordinates: origin at the bottom-left, y up.
class Image {
 public:
  Image() = default;
  Image(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ == 0 || height_ == 0; }

  /// Colour at (x, y), y counted from the bottom row; components 0..255. Out of range: zero.
  glm::u8vec4 at(int x, int y) const;
  void set(int x, int y, glm::u8vec4 rgba);

  /// Raw rows, top first, 4 bytes per pixel.
  std::vector<uint8_t>& bytes() { return bytes_; }
  const std::vector<uint8_t>& bytes() const { return bytes_; }

  /// Writes a PNG; on failure returns false and says why in `error`.
  bool writePng(const std::filesystem::path& file, std::string* error = nullptr) const;

 private:
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> bytes_;
};

}  // namespace platform
