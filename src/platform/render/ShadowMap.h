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

 private:
  int size_;
  GlObject texture_, framebuffer_;
};

}  // namespace platform
