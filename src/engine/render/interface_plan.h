#pragma once
// The interface half of the front end: every active Canvas by sortOrder, its
// widgets in hierarchy order (parents under their children, later siblings on
// top), laid out as quads and planned so that drawing is cheap where it can be:
//   - each kind of shape has its own program; quads are grouped by program, a quad
//     moving earlier only past quads it does not overlap, so the picture is the
//     one drawn in hierarchy order, in a few draws
//   - a quad wholly under an opaque shape drawn later is left out
//   - an opaque rectangle over the whole target is no quad at all: it becomes the
//     frame's cover (the clear colour), and everything under it, the 3D scene
//     included, is hidden
//   - a translucent plain rectangle over the whole target above that (a dimmer) is
//     no quad either: it is mixed into the colours of what it dims and into the
//     cover's (blending is linear in the colour underneath, so the picture is the
//     same to within rounding), sparing a whole target of pixels
//   - a large opaque shape is cut along the pixel grid: the pixels it covers fully
//     are filled flat with its colour, and only the pixels along its edge run its
//     distance function (a fully covered pixel shows the shape's colour either way)
// Button looks are button_look.h's.
#include <array>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/render/frame_list.h"
#include "platform/game_object.h"
#include "platform/ui.h"

namespace cf {

class FontAtlas;

class InterfacePlanner {
public:
    // `font` may be empty or not loaded: labels are then left out.
    explicit InterfacePlanner(std::shared_ptr<const FontAtlas> font);

    // Lays out this frame's widgets for a target of `targetPixels` and fills the
    // frame's cover, interface vertices, batches and counts, and its scene window.
    void plan(const std::vector<GameObject*>& liveObjects, Vec2 targetPixels, FrameList& frame);

private:
    enum Kind { kText = 0, kRectangle, kRounded, kCircle, kTriangle, kStar, kShip };
    struct Quad {
        Rect bounds;  // pixels, the smoothing margin included
        UiProgram program;
        int solidCount = 0;  // rectangles in which the quad is fully opaque
        std::array<Rect, 2> solid;
        Color color;                           // for the cover's colour
        std::optional<Rect> plainTranslucent;  // a translucent plain rectangle: where coverage is 1
        bool folded = false;                   // a dimmer mixed into what lies under it
        bool hidden = false;
    };
    struct Batch {
        UiProgram program;
        Rect bounds;
        std::vector<int> quads;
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
    // Mixes the dimmers above the cover quad `cover` into the quads between and
    // into its colour, and marks them folded.
    void foldDimmers(std::size_t cover);
    // Replaces each large opaque shape by its flat middle and the pieces of its edge.
    void cutSolidShapes();
    void batch(FrameList& frame);
    bool overlaps(const Batch& batch, const Rect& bounds) const;

    std::shared_ptr<const FontAtlas> font_;
    // Scratch, reused every frame.
    std::vector<UiVertex> vertices_;  // six a quad, in hierarchy order
    std::vector<Quad> quads_;
    std::vector<Batch> batches_;
    std::vector<Quad> cutQuads_;
    std::vector<UiVertex> cutVertices_;
    std::vector<std::pair<const Canvas*, const GameObject*>> canvases_;
    Vec2 targetPixels_{0.0f};
    int hidden_ = 0;
    Rect sceneWindow_;
    int shown_ = 0;  // shapes and glyphs drawn, before cutting
};

}  // namespace cf
