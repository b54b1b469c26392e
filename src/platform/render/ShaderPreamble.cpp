#include "platform/render/ShaderPreamble.h"

#include "platform/render/Gl.h"

namespace platform {

std::string shaderPreamble(std::string_view glVersion) {
  if (glVersion.substr(0, 9) != "OpenGL ES") return "#version 330 core\n";
  // GL ES has no default float precision in fragment shaders and none for shadow samplers.
  return "#version 300 es\n"
         "precision highp float;\n"
         "precision highp int;\n"
         "precision highp sampler2D;\n"
         "precision highp sampler2DShadow;\n";
}

std::string currentShaderPreamble() {
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  return shaderPreamble(version ? version : "");
}

}  // namespace platform
