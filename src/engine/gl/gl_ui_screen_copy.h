#pragma once
// A copy of a whole interface frame drawn over an opaque screen, so that a frame
// laid out exactly like the one before is shown by one copy into the target
// instead of a clear and every widget again (a menu standing still redraws
// nothing). The copy is taken from the target after the second frame in a row with
// the same layout: a layout that changes every frame never pays for it.
//
// The copy goes row for row, as the target's memory holds them (window buffers
// keep their top row first), in the target's BGRA order on desktop GL, so both
// ways are plain copies of memory on a software rasterizer rather than textured
// draws, and what is shown is the very pixels drawn.
#include <epoxy/gl.h>

#include "platform/math.h"

namespace cf {

class GlUiScreenCopy {
public:
    // `desktopGl`: a desktop context (not OpenGL ES), where the copy takes the
    // BGRA order. With a context current until destruction.
    explicit GlUiScreenCopy(bool desktopGl);
    ~GlUiScreenCopy();
    GlUiScreenCopy(const GlUiScreenCopy&) = delete;
    GlUiScreenCopy& operator=(const GlUiScreenCopy&) = delete;

    // Copies the bound draw framebuffer, `pixels` in size; false (and nothing
    // copied) when that framebuffer is multisampled.
    bool take(Vec2 pixels);
    // Shows the copy in the bound draw framebuffer.
    void show() const;

private:
    bool desktopGl_;
    GLuint framebuffer_ = 0, colour_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace cf
