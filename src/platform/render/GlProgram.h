#pragma once
// Internal to the renderer (includes the GL loader).

#include <string>
#include <unordered_map>

#include <glm/mat4x4.hpp>

#include "platform/render/GlObject.h"

namespace platform {

/// A linked vertex + fragment program with cached uniform locations.
class GlProgram {
 public:
  /// Compiles and links; throws std::runtime_error with the driver's log on failure.
  GlProgram(const std::string& vertexSource, const std::string& fragmentSource);

  void use() const { glUseProgram(program_.id()); }
  /// Location of a uniform, -1 when the program has none of that name (setting it is a no-op).
  GLint uniform(const char* name);

  void set(const char* name, float v) { glUniform1f(uniform(name), v); }
  void set(const char* name, int v) { glUniform1i(uniform(name), v); }
  void set(const char* name, const glm::vec3& v);
  void set(const char* name, const glm::vec4& v);
  void set(const char* name, const glm::mat4& m);

  /// The frame whose per-frame uniforms this program last received (the renderer's counter).
  unsigned long long frameStamp = 0;

 private:
  GlObject program_;
  std::unordered_map<std::string, GLint> locations_;
};

}  // namespace platform
