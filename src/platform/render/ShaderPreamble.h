#pragma once

#include <string>
#include <string_view>

namespace platform {

/// The lines every shader source starts with for a context whose GL_VERSION string is
/// `glVersion`: "#version 330 core" for desktop GL, "#version 300 es" with high precision
/// defaults for GL ES (a WebGL 2 context reports itself as "OpenGL ES 3.0 ..."). The shader
/// bodies keep to what both dialects share.
std::string shaderPreamble(std::string_view glVersion);

/// The preamble for the current context (read once per call from GL_VERSION).
std::string currentShaderPreamble();

}  // namespace platform
