// The web build's stand-in for libepoxy's <epoxy/gl.h>: WebGL2 is OpenGL ES 3.0,
// whose functions Emscripten links directly (no loader needed).
#pragma once

#include <GLES3/gl3.h>

// The context is always ES: the shaders take their "#version 300 es" path.
inline bool epoxy_is_desktop_gl() { return false; }
inline int epoxy_gl_version() { return 30; }

// Desktop GL names the renderer uses only on a desktop context (never enabled here:
// ES always takes the shader's gl_PointSize).
#ifndef GL_PROGRAM_POINT_SIZE
#define GL_PROGRAM_POINT_SIZE 0x8642
#endif
