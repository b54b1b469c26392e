#pragma once
// Internal to the renderer: includes the GL loader, so never include it from a public header.

#include "platform/render/Gl.h"

namespace platform {

/// Owns one GL object name and deletes it with the matching call.
class GlObject {
 public:
  enum class Kind { Buffer, VertexArray, Texture, Framebuffer, Program, Shader };

  GlObject() = default;
  GlObject(Kind kind, GLuint id) : kind_(kind), id_(id) {}
  /// Generates a new buffer, vertex array, texture or framebuffer name.
  static GlObject create(Kind kind);
  ~GlObject() { reset(); }
  GlObject(GlObject&& other) noexcept : kind_(other.kind_), id_(other.id_) { other.id_ = 0; }
  GlObject& operator=(GlObject&& other) noexcept;
  GlObject(const GlObject&) = delete;
  GlObject& operator=(const GlObject&) = delete;

  GLuint id() const { return id_; }
  explicit operator bool() const { return id_ != 0; }
  void reset();

 private:
  Kind kind_ = Kind::Buffer;
  GLuint id_ = 0;
};

}  // namespace platform
