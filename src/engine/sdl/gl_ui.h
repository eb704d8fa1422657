#pragma once
// The interface pass: every active Canvas by sortOrder, its widgets in hierarchy
// order (parents under their children, later siblings on top), drawn as quads of
// one vertex stream per frame. Shapes are cut out in the fragment shader and text
// samples the glyph atlas; both go through one texture, so the batch breaks only
// where the texture would change, which in practice gives one draw call.
//
// Button looks, on the Image of the button's own object: darker and inset while
// pressed; greyed and faded while not interactable; a ring round it while focused.
#include <epoxy/gl.h>

#include <utility>
#include <vector>

#include "engine/sdl/font_atlas.h"
#include "engine/sdl/gl_shaders.h"
#include "platform/game_object.h"
#include "platform/ui.h"

namespace cf {

class GlUi {
public:
    // `font` outlives this; when it is not loaded, labels are skipped.
    GlUi(GlslDialect dialect, const FontAtlas& font);  // with the context current until destruction
    ~GlUi();
    GlUi(const GlUi&) = delete;
    GlUi& operator=(const GlUi&) = delete;

    struct Counts {
        int drawCalls = 0;
        int quads = 0;
    };
    Counts draw(const std::vector<GameObject*>& liveObjects, Vec2 screenPixels);

private:
    struct Vertex {
        Vec2 position;  // window pixels, y up
        Vec2 local;     // pixels from the shape's centre, or atlas coordinates
        Color color;
        Vec4 shape;  // kind, outline width, corner radius, unused
        Vec2 halfSize;
    };
    enum Kind { kText = 0, kRectangle, kRounded, kCircle, kTriangle, kStar, kShip };

    void addObject(const GameObject& object, float scale, bool isCanvasRoot);
    void addImage(const GameObject& object, const Image& image, Rect rect, float scale);
    void addSlider(const Slider& slider, Rect rect, float scale);
    void addLabel(const Label& label, Rect rect, float scale);
    // A shape filling `rect` (pixels), its right side cut at `fill` of the width.
    void addShape(Rect rect, Kind kind, Color color, float radius, float outline, float fill = 1.0f);
    void addQuad(Vec2 min, Vec2 max, Vec2 localMin, Vec2 localMax, Color color, Vec4 shape, Vec2 halfSize);

    const FontAtlas& font_;
    GlProgram program_;
    GLint screen_, atlasSampler_;
    GLuint vertexArray_ = 0, vertexBuffer_ = 0, atlas_ = 0;
    std::size_t capacity_ = 0;  // bytes
    std::vector<Vertex> vertices_;
    std::vector<std::pair<const Canvas*, const GameObject*>> canvases_;  // scratch, reused every frame
    Vec2 screenPixels_{0.0f};
};

}  // namespace cf
