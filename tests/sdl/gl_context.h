#pragma once
// A hidden SDL window with an OpenGL context and an offscreen framebuffer bound,
// for render tests and benchmarks. Without $DISPLAY (and without an explicit
// $SDL_VIDEODRIVER) it uses SDL's offscreen driver, which renders with Mesa's
// llvmpipe and needs no X server.
#include <epoxy/gl.h>

namespace cf::test {

enum class GlApi { Core33, Es30 };

class GlContext {
public:
    // Throws std::runtime_error with SDL's reason when no context can be made.
    GlContext(int width, int height, GlApi api = GlApi::Core33);
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    // Makes this context current and binds its framebuffer.
    void makeCurrent();
    // Replaces the framebuffer by one of this size, bound.
    void resize(int width, int height);
    // Shows the window's back buffer (the framebuffer is not it; benchmarks call
    // this for the cost of a real frame's swap).
    void swap();
    int width() const { return width_; }
    int height() const { return height_; }

private:
    void freeFramebuffer();

    void* window_ = nullptr;   // SDL_Window
    void* context_ = nullptr;  // SDL_GLContext
    GLuint framebuffer_ = 0, colour_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace cf::test
