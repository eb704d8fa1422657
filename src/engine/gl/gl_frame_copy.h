#pragma once
// A copy of the target's colour, so that what the front end found unchanged since
// the frame before (FrameList::sameAsLast, skySameAsLast) is shown by one copy into
// the target instead of drawn again: a still panel over a stopped run or a menu
// standing still redraws nothing, a sky seen the same way is not shaded again. The
// copy is taken by the second frame in a row that is unchanged, so a picture that
// changes every frame never pays for it.
//
// The copy goes row for row, as the target's memory holds them (window buffers
// keep their top row first), in the target's BGRA order on desktop GL, so both
// ways are plain copies of memory on a software rasterizer rather than textured
// draws, and what is shown is the very pixels drawn.
#include <epoxy/gl.h>

#include "platform/math.h"

namespace cf {

class GlFrameCopy {
public:
    // `desktopGl`: a desktop context (not OpenGL ES), where the copy takes the
    // BGRA order. With a context current until destruction.
    explicit GlFrameCopy(bool desktopGl);
    ~GlFrameCopy();
    GlFrameCopy(const GlFrameCopy&) = delete;
    GlFrameCopy& operator=(const GlFrameCopy&) = delete;

    // Copies the bound draw framebuffer, `pixels` in size, the whole of it whatever
    // the scissor; false (and nothing copied) when that framebuffer is multisampled.
    bool take(Vec2 pixels);
    // Shows the copy in the bound draw framebuffer, within the scissor when it is on.
    void show() const;

private:
    bool desktopGl_;
    GLuint framebuffer_ = 0, colour_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace cf
