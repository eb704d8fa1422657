#pragma once
// The OpenGL backend: the front end (engine/render/frame_planner.h) plans each
// frame without GL; this uploads and draws its list into the current framebuffer.
// One frame, in this order:
//   0. a frame unchanged since the one before (FrameList::sameAsLast) is shown
//      from a copy of it (gl_frame_copy.h) and nothing else is done
//   1. clear: depth and stencil under a camera's view (the sky covers every pixel
//      of it), the colour alone without one. A cover (an opaque screen over
//      everything) is the clear colour and hides the 3D scene.
//   2. sky: a vertex-coloured dome and the stars at the far plane, first and
//      without the depth test, or its copy when seen as the frame before (GlSky)
//   3. meshes: the list's batches, one instanced draw each, lit by one directional
//      light, ambient, the material's emission and a rim light, fogged towards the
//      clear colour
//   4. particles: drawn additively, one draw
//   5. interface: the list's batches, one draw each (see GlUi)
// Where the list's scene window is less than the target, steps 2-4 are scissored
// to it. Programs are built for the driver's quirks (gl_quirks.h).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/gl/gl_quirks.h"
#include "engine/loop/render_backend.h"

namespace cf {

struct RenderStats {
    int drawCalls = 0;  // every draw call made this frame
    // The draws the frame list asks for (FrameList::drawCalls), those of a frame or
    // a sky shown from a copy too.
    int plannedDrawCalls = 0;
    int meshDrawCalls = 0;  // of which mesh draws
    int uiDrawCalls = 0;    // of which interface draws
    long triangles = 0;
    int meshInstances = 0;    // of visible renderers with a drawable mesh
    int culledInstances = 0;  // of which outside the view or the scene window, so not drawn
    int particles = 0;
    int uiQuads = 0;
    int residentMeshes = 0;   // meshes held on the GPU after the frame
    long skyColourings = 0;   // times the sky's colours were worked out so far (a new horizon colour)
    long framesFromCopy = 0;  // frames so far shown whole from the copy of the frame before
    long skiesFromCopy = 0;   // frames so far whose sky was shown from its copy
};

class FontAtlas;
struct FrameList;

struct GlRendererOptions {
    std::vector<std::filesystem::path> fontPaths;  // empty: FontAtlas::defaultFontPaths()
    // Baked beforehand (the window's start-up can bake it on another thread);
    // when set, fontPaths is not used.
    std::shared_ptr<const FontAtlas> font;
    // The driver's quirk set by name (gl_quirks.h: "none", "llvmpipe"); unset:
    // $CF_GL_QUIRKS, else the set for the context's renderer strings.
    std::optional<std::string> quirks;
};

class GlRenderer final : public RenderBackend {
public:
    // Needs a current OpenGL 3.3 core (or OpenGL ES 3.0) context, which must stay
    // current whenever this is used and when it is destroyed. Throws
    // std::runtime_error when a shader does not build or the quirk set named is
    // none. A missing font is not an error: the first frame logs one line and
    // labels are then not drawn.
    explicit GlRenderer(const GlRendererOptions& options = {});
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // The size of the framebuffer drawn into, pixels; the interface lays out for it.
    void setViewport(int widthPixels, int heightPixels);
    void render(const SceneManager& scenes, const Runtime& runtime) override;
    // The current framebuffer's pixels (read it after render, before a buffer swap):
    // RGBA, top row first, alpha 255.
    std::vector<std::uint8_t> readPixels(int& width, int& height) const;
    const RenderStats& stats() const;    // of the last frame
    const FrameList& lastFrame() const;  // the last frame as planned; valid until the next render

    const GlQuirks& quirks() const;  // the driver's, as the programs were built for them
    bool fontLoaded() const;
    const std::string& fontError() const;  // empty when the font loaded

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace cf
