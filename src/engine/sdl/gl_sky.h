#pragma once
// The sky: a gradient towards the horizon colour and a hashed starfield, drawn at
// the far plane wherever no mesh is. Its colours depend only on the direction of
// view, so on the camera's turn and projection and not on where the camera is:
// the sky is shaded into a texture of its own, and each frame starts as a copy of
// it (the meshes then cover it, as if the sky were drawn behind them) until turn,
// projection, horizon colour or frame size change. A chase camera that moves
// without turning thus shades the sky once per run. Where the driver will not
// make the texture, the sky is shaded behind the meshes in the frame itself.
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

    // Before the meshes, with the depth test off: the kept sky (shaded again first
    // when needed) copied over the bound framebuffer of `width` x `height` pixels,
    // the viewport set to it. `turnProjection` is the projection times the view's
    // turn alone, no translation. False when the driver will not make the
    // texture: then drawBehind must be called after the meshes.
    bool copyInto(const Mat4& turnProjection, Vec3 horizon, int width, int height);
    // After the meshes: the sky shaded at the far plane, where nothing was drawn.
    void drawBehind(const Mat4& turnProjection, Vec3 horizon);

    long shaded() const { return shaded_; }  // skies shaded so far, into the texture or a frame

private:
    void shade(const Mat4& turnProjection, Vec3 horizon);
    bool ensureTarget(int width, int height);

    GlProgram program_;
    GlProgram copy_;
    GLint inverseViewProjection_, horizon_, copySampler_;
    GLuint vertexArray_ = 0;  // the triangle comes from gl_VertexID
    GLuint framebuffer_ = 0, texture_ = 0;
    int width_ = 0, height_ = 0;
    bool unusable_ = false;  // the driver would not make the texture
    bool valid_ = false;
    Mat4 cachedTurnProjection_{0.0f};
    Vec3 cachedHorizon_{0.0f};
    long shaded_ = 0;
};

}  // namespace cf
