// The web build's stand-in for libepoxy's <epoxy/gl.h>: WebGL2 is OpenGL ES 3.0,
// whose functions Emscripten links directly (no loader needed).
#pragma once

#include <GLES3/gl3.h>

#include <cstring>

// The context is always ES: the shaders take their "#version 300 es" path.
inline bool epoxy_is_desktop_gl() { return false; }
inline int epoxy_gl_version() { return 30; }
inline bool epoxy_has_gl_extension(const char* name) {
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const auto* extension = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (extension && std::strcmp(extension, name) == 0) return true;
    }
    return false;
}

// A desktop GL name the renderer uses only on a desktop context (never reached
// here: pixels are read in RGBA order).
#ifndef GL_BGRA
#define GL_BGRA 0x80E1
#endif
