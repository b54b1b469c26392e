/*
 * Ties a GL name to the delete call of its kind: create makes the name, a move hands it over and
 * leaves 0 behind, and reset deletes it and is harmless when repeated. The GL context must be
 * current whenever a non-empty object is created, reset or destroyed.
 */
#include "platform/render/GlObject.h"

#include <utility>

namespace platform {

GlObject GlObject::create(Kind kind) {
  GLuint id = 0;
  switch (kind) {
    case Kind::Buffer: glGenBuffers(1, &id); break;
    case Kind::VertexArray: glGenVertexArrays(1, &id); break;
    case Kind::Texture: glGenTextures(1, &id); break;
    case Kind::Framebuffer: glGenFramebuffers(1, &id); break;
    case Kind::Program: id = glCreateProgram(); break;
    case Kind::Shader: break;  // shaders need a stage: made by the program class
  }
  return {kind, id};
}

GlObject& GlObject::operator=(GlObject&& other) noexcept {
  if (this != &other) {
    // Deletes the name held so far, which would leak once id_ is overwritten.
    reset();
    kind_ = other.kind_;
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

void GlObject::reset() {
  if (!id_) return;
  switch (kind_) {
    case Kind::Buffer: glDeleteBuffers(1, &id_); break;
    case Kind::VertexArray: glDeleteVertexArrays(1, &id_); break;
    case Kind::Texture: glDeleteTextures(1, &id_); break;
    case Kind::Framebuffer: glDeleteFramebuffers(1, &id_); break;
    case Kind::Program: glDeleteProgram(id_); break;
    case Kind::Shader: glDeleteShader(id_); break;
  }
  id_ = 0;
}

}  // namespace platform
