#pragma once

// The GL entry points: loaded through epoxy on the desktop; in the browser WebGL 2 is GL ES 3.0.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
