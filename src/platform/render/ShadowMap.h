#pragma once
// Internal to the renderer (includes the GL loader).

#include "platform/render/GlObject.h"

namespace platform {

/// A square depth texture with its framebuffer, sampled with hardware depth comparison and
/// nearest filtering (one texel per lookup).
class ShadowMap {
 public:
  explicit ShadowMap(int size);

  int size() const { return size_; }
  /// Binds the framebuffer and viewport for the depth pass.
  void beginPass() const;
  GLuint texture() const { return texture_.id(); }
  GLuint framebuffer() const { return framebuffer_.id(); }
  /// Copies `other`'s depth (same size) into this map.
  void copyFrom(const ShadowMap& other) const;

 private:
  int size_;
  GlObject texture_, framebuffer_;
};

}  // namespace platform
