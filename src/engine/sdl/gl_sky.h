#pragma once
// The sky: a gradient towards the horizon colour and a hashed starfield, drawn
// wherever no mesh is. Its colours depend only on the direction of view, so on the
// camera's turn and projection and not on where the camera is: the renderer keeps
// the sky of the last frame in a texture of its own and copies it into the frame
// as long as turn, projection, horizon colour and frame size stay as they were.
// A moving chase camera that does not turn thus shades the sky once per run. The
// copy goes first, the meshes then cover it; the frame ends up as if the sky had
// been drawn behind them. Where a copy cannot be made (a multisampled target, a
// texture the driver refuses) the sky is drawn in the frame behind the meshes.
#include <epoxy/gl.h>

#include "engine/sdl/gl_shaders.h"
#include "platform/math.h"

namespace cf {

class GlSky {
public:
    explicit GlSky(GlslDialect dialect);  // with the context current until destruction
    ~GlSky();
    GlSky(const GlSky&) = delete;
    GlSky& operator=(const GlSky&) = delete;

    // Before the meshes: the cached sky copied into the bound draw framebuffer
    // (`width` x `height` pixels, viewport set). `turnProjection` is the projection
    // times the view's turn alone, no translation. False when no copy was made:
    // then drawBehind must be called after the meshes.
    bool copyInto(const Mat4& turnProjection, Vec3 horizon, int width, int height);
    // After the meshes: the sky at the far plane, where nothing was drawn.
    void drawBehind(const Mat4& turnProjection, Vec3 horizon);

    long shaded() const { return shaded_; }  // skies shaded so far, into the cache or a frame

private:
    void shade(const Mat4& turnProjection, Vec3 horizon);
    bool ensureTarget(int width, int height);

    GlProgram program_;
    GLint inverseViewProjection_, horizon_;
    GLuint vertexArray_ = 0;  // the triangle comes from gl_VertexID
    GLuint framebuffer_ = 0, texture_ = 0;
    int width_ = 0, height_ = 0;
    bool unusable_ = false;  // the driver would not make the cache
    bool valid_ = false;
    Mat4 cachedTurnProjection_{0.0f};
    Vec3 cachedHorizon_{0.0f};
    long shaded_ = 0;
};

}  // namespace cf
