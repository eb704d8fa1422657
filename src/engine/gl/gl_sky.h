#pragma once
// The sky: a dome of vertex-coloured gradient with faint nebulae, darkening from
// the horizon colour upwards, and stars, drawn first over the whole view
// with neither the depth test nor depth writes (the meshes then draw over it), by
// shaders that fetch no texture and hash nothing. On llvmpipe that costs less than
// drawing it last behind the meshes' depth: each pixel of the sky skips the depth
// read, and those the meshes cover are few. Its colours depend only on the
// direction of view, the horizon colour (the camera's clear colour, which the
// fog fades to as well) and the camera's clouds; the stars are round spots of a
// few pixels; the dome's vertex colours are worked out again only when those change. Seen the same
// way as the frame before, the sky is shown from a copy of it (gl_frame_copy.h):
// one copy of memory instead of shading every pixel of the view again.
#include <epoxy/gl.h>

#include "engine/gl/gl_frame_copy.h"
#include "engine/gl/gl_shaders.h"
#include "platform/camera.h"
#include "platform/math.h"

namespace cf {

class GlSky {
public:
    // `copy` is shared with the whole frame's (GlRenderer): the sky keeps its copy
    // there while the frame changes, the still frame there while it stands still,
    // so the window holds one target's worth of copied pixels. `copy` outlives the
    // sky. With the context current until destruction.
    GlSky(const GlDriver& driver, GlFrameCopy& copy);
    ~GlSky();
    GlSky(const GlSky&) = delete;
    GlSky& operator=(const GlSky&) = delete;

    // Before the meshes, into the bound framebuffer, covering every pixel:
    // `turnProjection` is the projection times the view's turn alone, no
    // translation; `targetPixels` the size of the target. Leaves the depth test on
    // (GL_LESS) with depth writes, blending off. `sameAsLast`: the frame before drew
    // the sky with these very inputs and the same scissor (FrameList::skySameAsLast);
    // the second such frame in a row keeps a copy, and those after show it. Returns
    // the draw calls made.
    // `clouds` are laid over the gradient from `horizon` (Camera::skyClouds).
    int draw(const Mat4& turnProjection, Vec3 horizon, const SkyClouds& clouds, Vec2 targetPixels, bool sameAsLast);

    // The shared copy now holds something else: the frames after draw the sky and
    // take its copy again.
    void copyTakenOver() { copyHoldsLast_ = false; }

    long colourings() const { return colourings_; }        // times the dome's colours were worked out
    long shownFromCopy() const { return shownFromCopy_; }  // frames whose sky was the copy

    static constexpr int kStars = 600;
    static constexpr int kRings = 8;                  // of the dome, from the nadir to the zenith
    static constexpr int kSegments = 16;              // round the horizon
    static constexpr int kDrawCalls = kSkyDrawCalls;  // the dome and the stars
    static constexpr long kTriangles = 2L * kRings * kSegments + 2L * kStars;  // a star is two
    static_assert(kTriangles == kSkyTriangles);

private:
    void colourDome(Vec3 horizon, const SkyClouds& clouds);

    GlProgram dome_;
    GlProgram stars_;
    GLint domeTurnProjection_, starTurnProjection_, starPixel_;
    GLuint domeArray_ = 0, domeVertices_ = 0, domeColours_ = 0, domeIndices_ = 0;
    GLuint starArray_ = 0, starCorners_ = 0, starIndices_ = 0;
    GLsizei domeIndexCount_ = 0;
    bool coloured_ = false;
    Vec3 horizon_{0.0f};
    SkyClouds clouds_{};
    long colourings_ = 0;
    GlFrameCopy& copy_;
    bool copyHoldsLast_ = false;  // the copy holds the sky of the frame before
    long shownFromCopy_ = 0;
};

}  // namespace cf
