#pragma once
// The interface pass: every active Canvas by sortOrder, its widgets in hierarchy
// order (parents under their children, later siblings on top), drawn as quads.
// Drawing is cheap where it can be:
//   - each kind of shape has its own program (gl_ui_shaders.h); quads are grouped
//     by program, a quad moving earlier only past quads it does not overlap, so the
//     picture is the one drawn in hierarchy order, in a few draw calls
//   - a quad wholly under an opaque shape drawn later is left out
//   - an opaque rectangle over the whole screen is no quad at all: prepare() hands
//     its colour to the renderer to clear with, and everything under it, the 3D
//     scene included, is hidden
//   - a translucent plain rectangle over the whole screen above that (a dimmer) is
//     no quad either: it is mixed into the colours of what it dims and into the clear
//     colour (blending is linear in the colour underneath, so the picture is the
//     same to within rounding), sparing a whole screen of pixels
//   - a large opaque shape is cut along the pixel grid: the pixels it covers fully
//     are filled flat with its colour, and only the pixels along its edge
//     run its distance function (the same colours: a fully covered pixel shows the
//     shape's colour either way)
//   - a frame over an opaque screen laid out exactly like the one before is shown
//     from a copy of it (GlUiScreenCopy): one copy instead of the clear and the widgets
//
// Button looks, on the Image of the button's own object: darker and inset while
// pressed; greyed and faded while not interactable; a ring round it while focused.
#include <epoxy/gl.h>

#include <array>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/gl/gl_shaders.h"
#include "engine/gl/gl_ui_screen_copy.h"
#include "engine/gl/gl_ui_shaders.h"
#include "engine/ui/font_atlas.h"
#include "platform/game_object.h"
#include "platform/ui.h"

namespace cf {

class GlUi {
public:
    // `font` outlives this; when it is not loaded, labels are skipped.
    GlUi(const GlDriver& driver, const FontAtlas& font);  // with the context current until destruction
    ~GlUi();
    GlUi(const GlUi&) = delete;
    GlUi& operator=(const GlUi&) = delete;

    struct Counts {
        // Neither draws nor quads when the frame was shown from the copy of the last.
        int drawCalls = 0;
        int quads = 0;        // shapes and glyphs drawn (a cut shape counts once)
        int hiddenQuads = 0;  // left out: under an opaque shape or the opaque screen
    };
    // Lays this frame's widgets out (no GL calls). Returns the colour of the topmost
    // opaque rectangle covering the whole screen, if there is one: nothing under it
    // can be seen, so the caller clears to it and skips the 3D scene.
    std::optional<Color> prepare(const std::vector<GameObject*>& liveObjects, Vec2 screenPixels);
    // After prepare: the smallest rectangle of whole pixels (y up) outside of which
    // opaque shapes hide the 3D scene, found from the shapes that span the part
    // still seen from one side to the other (a screen sliding in over it, a panel
    // along an edge). The whole screen when none does; empty when they hide it all.
    Rect sceneWindow() const { return sceneWindow_; }
    // True when draw() will fill the whole target itself (over an opaque screen it
    // has drawn before): the caller then neither clears nor draws under it.
    bool fillsTheScreen() const { return reuse_ == Reuse::Show; }
    // Draws what prepare laid out, over what the target holds.
    Counts draw();

private:
    struct Vertex {
        Vec2 position;  // window pixels, y up
        Vec2 local;     // pixels from the shape's centre, or atlas coordinates
        Color color;
        Vec4 shape;  // kind, outline width, corner radius, unused
        Vec2 halfSize;
        bool operator==(const Vertex&) const = default;
    };
    enum Kind { kText = 0, kRectangle, kRounded, kCircle, kTriangle, kStar, kShip };
    struct Quad {
        Rect bounds;  // pixels, the smoothing margin included
        UiProgram program;
        int solidCount = 0;  // rectangles in which the quad is fully opaque
        std::array<Rect, 2> solid;
        Color color;                           // for the opaque screen's clear colour
        std::optional<Rect> plainTranslucent;  // a translucent plain rectangle: where coverage is 1
        bool folded = false;                   // a dimmer mixed into what lies under it
        bool hidden = false;
    };
    struct Batch {
        UiProgram program;
        Rect bounds;
        std::vector<int> quads;
    };
    // The frame before, to tell whether this one is laid out the same.
    struct Layout {
        std::optional<Color> cover;
        Vec2 screenPixels{0.0f};
        std::vector<Vertex> vertices;
        std::vector<std::pair<UiProgram, std::size_t>> batches;  // program, quads
    };
    enum class Reuse {
        None,  // drawn into the target
        Take,  // drawn into the target, then copied into the screen copy
        Show,  // the screen copy shown as it stands
    };

    void addObject(const GameObject& object, float scale, bool isCanvasRoot);
    void addImage(const GameObject& object, const Image& image, Rect rect, float scale);
    void addSlider(const Slider& slider, Rect rect, float scale);
    void addLabel(const Label& label, Rect rect, float scale);
    // A shape filling `rect` (pixels), its right side cut at `fill` of the width.
    void addShape(Rect rect, Kind kind, Color color, float radius, float outline, float fill = 1.0f);
    void addQuad(Vec2 min, Vec2 max, Vec2 localMin, Vec2 localMax, Color color, Vec4 shape, Vec2 halfSize);
    std::optional<Color> hideCovered();
    // The scene window left by the opaque rectangles `solids` (pixels, y up).
    Rect sceneWindowOutside(const std::vector<Rect>& solids) const;
    // Mixes the dimmers above the opaque screen quad `cover` into the quads between
    // and into its colour, and marks them folded.
    void foldDimmers(std::size_t cover);
    // Replaces each large opaque shape by its flat middle and the pieces of its edge.
    void cutSolidShapes();
    void batch();
    // Compares this frame's layout with the last one's and picks how to draw it.
    void chooseReuse(const std::optional<Color>& cover);
    bool overlaps(const Batch& batch, const Rect& bounds) const;

    const FontAtlas& font_;
    std::array<std::unique_ptr<GlProgram>, kUiProgramCount> programs_;
    std::array<GLint, kUiProgramCount> screenUniforms_{};
    GLint atlasSampler_ = -1;
    GLuint vertexArray_ = 0, vertexBuffer_ = 0, atlas_ = 0;
    std::size_t capacity_ = 0;  // bytes
    bool blendFlatPieces_;      // GlQuirks::blendFlatPieces
    // Scratch, reused every frame.
    std::vector<Vertex> vertices_;  // six a quad, in hierarchy order
    std::vector<Quad> quads_;
    std::vector<Batch> batches_;
    std::vector<Vertex> packed_;  // the drawn quads' vertices, batch after batch
    std::vector<Quad> cutQuads_;
    std::vector<Vertex> cutVertices_;
    std::vector<std::pair<const Canvas*, const GameObject*>> canvases_;
    Vec2 screenPixels_{0.0f};
    int hidden_ = 0;
    Rect sceneWindow_;
    int shown_ = 0;  // shapes and glyphs drawn, before cutting
    GlUiScreenCopy screenCopy_;
    Layout last_;
    Reuse reuse_ = Reuse::None;
    bool copyHoldsLast_ = false;  // the screen copy holds the frame laid out as last_
};

}  // namespace cf
