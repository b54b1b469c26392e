/*
 * Stores RGBA bytes in PNG row order while at and set count y from the bottom; both flip the row
 * in the same way, and writePng passes the bytes on as they are.
 */
#include "platform/render/Image.h"

#include <stb_image_write.h>

namespace platform {

// Negative sizes become 0 and give an empty image; new pixels are transparent black.
Image::Image(int width, int height)
    : width_(width > 0 ? width : 0), height_(height > 0 ? height : 0),
      bytes_(size_t(width_) * size_t(height_) * 4, 0) {}

glm::u8vec4 Image::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return glm::u8vec4(0);
  // In a 4 x 3 image, (1, 0) lies in stored row 2: (2 * 4 + 1) * 4 = byte 36.
  const size_t i = (size_t(height_ - 1 - y) * size_t(width_) + size_t(x)) * 4;
  return {bytes_[i], bytes_[i + 1], bytes_[i + 2], bytes_[i + 3]};
}

void Image::set(int x, int y, glm::u8vec4 rgba) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  const size_t i = (size_t(height_ - 1 - y) * size_t(width_) + size_t(x)) * 4;
  bytes_[i] = rgba.x;
  bytes_[i + 1] = rgba.y;
  bytes_[i + 2] = rgba.z;
  bytes_[i + 3] = rgba.w;
}

bool Image::writePng(const std::filesystem::path& file, std::string* error) const {
  if (empty()) {
    if (error) *error = "the image is empty";
    return false;
  }
  const std::string name = file.string();
  if (!stbi_write_png(name.c_str(), width_, height_, 4, bytes_.data(), width_ * 4)) {
    if (error) *error = "cannot write " + name;
    return false;
  }
  return true;
}

}  // namespace platform
