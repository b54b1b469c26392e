/*
 * Builds a GL program from two source strings and sets its uniforms by name. The constructor puts
 * one preamble before both sources, compiles, links and throws on failure. The set overloads find
 * their location through uniform and write to whichever program is current, so use must be called
 * first.
 */
#include "platform/render/GlProgram.h"

#include <stdexcept>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "platform/render/ShaderPreamble.h"

namespace platform {
namespace {

GlObject compile(GLenum stage, const std::string& source) {
  // Owned from the start, so the throw below also deletes the shader.
  GlObject shader(GlObject::Kind::Shader, glCreateShader(stage));
  const char* text = source.c_str();
  glShaderSource(shader.id(), 1, &text, nullptr);
  glCompileShader(shader.id());
  GLint ok = 0;
  glGetShaderiv(shader.id(), GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetShaderiv(shader.id(), GL_INFO_LOG_LENGTH, &length);
    // The reported length includes the terminating null and is 0 when there is no log; at least
    // one zeroed byte keeps log.data() a valid string.
    std::vector<char> log(size_t(length > 1 ? length : 1), '\0');
    glGetShaderInfoLog(shader.id(), GLsizei(log.size()), nullptr, log.data());
    throw std::runtime_error(std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                             " shader does not compile: " + log.data());
  }
  return shader;
}

}  // namespace

GlProgram::GlProgram(const std::string& vertexSource, const std::string& fragmentSource)
    : program_(GlObject::create(GlObject::Kind::Program)) {
  const std::string preamble = currentShaderPreamble();
  const GlObject vs = compile(GL_VERTEX_SHADER, preamble + vertexSource);
  const GlObject fs = compile(GL_FRAGMENT_SHADER, preamble + fragmentSource);
  glAttachShader(program_.id(), vs.id());
  glAttachShader(program_.id(), fs.id());
  glLinkProgram(program_.id());
  // After linking the program no longer needs its shaders. Detached, they are freed when vs and fs
  // go out of scope; while attached, GL would only mark them for deletion.
  glDetachShader(program_.id(), vs.id());
  glDetachShader(program_.id(), fs.id());
  GLint ok = 0;
  glGetProgramiv(program_.id(), GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetProgramiv(program_.id(), GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(size_t(length > 1 ? length : 1), '\0');
    glGetProgramInfoLog(program_.id(), GLsizei(log.size()), nullptr, log.data());
    throw std::runtime_error(std::string("shader program does not link: ") + log.data());
  }
}

GLint GlProgram::uniform(const char* name) {
  auto it = locations_.find(name);
  if (it != locations_.end()) return it->second;
  const GLint location = glGetUniformLocation(program_.id(), name);
  // A -1 is cached too, so a name the program lacks is not looked up again.
  locations_.emplace(name, location);
  return location;
}

void GlProgram::set(const char* name, const glm::vec3& v) {
  glUniform3fv(uniform(name), 1, glm::value_ptr(v));
}

void GlProgram::set(const char* name, const glm::vec4& v) {
  glUniform4fv(uniform(name), 1, glm::value_ptr(v));
}

void GlProgram::set(const char* name, const glm::mat4& m) {
  glUniformMatrix4fv(uniform(name), 1, GL_FALSE, glm::value_ptr(m));
}

}  // namespace platform
