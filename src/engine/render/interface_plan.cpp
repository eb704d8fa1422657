// Widget quads, what hides what, and the batches per program.
#include "engine/render/interface_plan.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/render/button_look.h"
#include "engine/ui/font_atlas.h"
#include "platform/transform.h"

namespace cf {

namespace {

// Canvas units: the corner radius of rounded rectangles.
constexpr float kCornerRadius = 20.0f;
// A shape is cut into a flat middle and edge pieces only when its middle spares
// at least this many pixels of distance function: below that the extra draws and
// pieces cost more than they save.
constexpr float kMinFlatPixels = 4096.0f;

Rect scaled(Rect r, float scale) { return Rect{r.min * scale, r.max * scale}; }

bool intersects(const Rect& a, const Rect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}
bool inside(const Rect& inner, const Rect& outer) {
    return inner.min.x >= outer.min.x && inner.min.y >= outer.min.y && inner.max.x <= outer.max.x &&
           inner.max.y <= outer.max.y;
}
Rect grown(const Rect& r, Vec2 by) { return Rect{r.min - by, r.max + by}; }
Rect united(const Rect& a, const Rect& b) { return Rect{glm::min(a.min, b.min), glm::max(a.max, b.max)}; }
float area(const Rect& r) { return std::max(r.max.x - r.min.x, 0.0f) * std::max(r.max.y - r.min.y, 0.0f); }
// The pixels whose centres lie in `r`, as a rectangle on the pixel grid: a quad
// over it rasterizes exactly those pixels.
Rect pixelsWithCentresIn(const Rect& r) {
    return Rect{glm::ceil(r.min - Vec2(0.5f)), glm::floor(r.max - Vec2(0.5f)) + Vec2(1.0f)};
}

}  // namespace

InterfacePlanner::InterfacePlanner(std::shared_ptr<const FontAtlas> font) : font_(std::move(font)) {}

void InterfacePlanner::plan(const std::vector<GameObject*>& liveObjects, Vec2 targetPixels, FrameList& frame) {
    targetPixels_ = targetPixels;
    vertices_.clear();
    quads_.clear();
    canvases_.clear();
    for (const GameObject* object : liveObjects) {
        if (object->isDestroyed() || !object->activeInHierarchy()) continue;
        if (const auto* canvas = object->getComponent<Canvas>()) canvases_.emplace_back(canvas, object);
    }
    std::stable_sort(canvases_.begin(), canvases_.end(),
                     [](const auto& a, const auto& b) { return a.first->sortOrder < b.first->sortOrder; });
    for (const auto& [canvas, object] : canvases_) addObject(*object, canvas->scaleFactor(targetPixels), true);
    frame.cover = hideCovered();
    cutSolidShapes();
    batch(frame);
    frame.uiQuads = shown_;
    frame.uiHiddenQuads = hidden_;
    frame.sceneWindow = sceneWindow_;
}

// Marks the quads nobody can see: those under the topmost opaque full-screen
// rectangle (which becomes the clear colour), and those wholly inside an opaque
// shape drawn later.
std::optional<Color> InterfacePlanner::hideCovered() {
    std::optional<Color> cover;
    hidden_ = 0;
    const Rect pixelCentres{Vec2{0.5f}, targetPixels_ - Vec2{0.5f}};
    const auto coversScreen = [&](const Quad& q) {
        return q.program == UiProgram::Box && q.solidCount > 0 && inside(pixelCentres, q.solid[0]);
    };
    for (std::size_t i = quads_.size(); i-- > 0;)
        if (coversScreen(quads_[i])) {
            foldDimmers(i);
            break;
        }
    std::vector<Rect> solids;
    for (auto it = quads_.rbegin(); it != quads_.rend(); ++it) {
        Quad& q = *it;
        if (q.folded) {
            q.hidden = true;
            ++hidden_;
            continue;
        }
        if (cover) {
            q.hidden = true;
            ++hidden_;
            continue;
        }
        if (coversScreen(q)) {
            cover = q.color;
            q.hidden = true;
            ++hidden_;
            continue;
        }
        q.hidden = std::any_of(solids.begin(), solids.end(), [&](const Rect& s) { return inside(q.bounds, s); });
        if (q.hidden) {
            ++hidden_;
            continue;
        }
        for (int i = 0; i < q.solidCount; ++i) solids.push_back(q.solid[static_cast<std::size_t>(i)]);
    }
    sceneWindow_ = sceneWindowOutside(solids);
    return cover;
}

Rect InterfacePlanner::sceneWindowOutside(const std::vector<Rect>& solids) const {
    Rect window{Vec2{0.0f}, targetPixels_};
    // Each pass can only shrink the window, and a rectangle that spans it from one
    // side to the other may span it only once an earlier one has narrowed it.
    for (bool narrowed = true; narrowed && area(window) > 0.0f;) {
        narrowed = false;
        for (const Rect& solid : solids) {
            const Rect covered = pixelsWithCentresIn(solid);
            const bool fullHeight = covered.min.y <= window.min.y && covered.max.y >= window.max.y;
            const bool fullWidth = covered.min.x <= window.min.x && covered.max.x >= window.max.x;
            Rect left = window;
            if (fullHeight && covered.min.x <= left.min.x) left.min.x = std::max(left.min.x, covered.max.x);
            if (fullHeight && covered.max.x >= left.max.x) left.max.x = std::min(left.max.x, covered.min.x);
            if (fullWidth && covered.min.y <= left.min.y) left.min.y = std::max(left.min.y, covered.max.y);
            if (fullWidth && covered.max.y >= left.max.y) left.max.y = std::min(left.max.y, covered.min.y);
            left.max = glm::max(left.max, left.min);
            if (left.min != window.min || left.max != window.max) {
                window = left;
                narrowed = true;
            }
        }
    }
    return window;
}

void InterfacePlanner::foldDimmers(std::size_t cover) {
    const Rect pixelCentres{Vec2{0.5f}, targetPixels_ - Vec2{0.5f}};
    for (std::size_t d = cover + 1; d < quads_.size(); ++d) {
        Quad& dimmer = quads_[d];
        if (!dimmer.plainTranslucent || !inside(pixelCentres, *dimmer.plainTranslucent)) continue;
        // Straight alpha: a colour c under the dimmer (d, a) shows as c (1 - a) + d a,
        // and a quad drawn in that mixed colour over the mixed background shows the same.
        const Color d0 = dimmer.color;
        const auto mix = [&](Color& c) {
            c.r = c.r * (1.0f - d0.a) + d0.r * d0.a;
            c.g = c.g * (1.0f - d0.a) + d0.g * d0.a;
            c.b = c.b * (1.0f - d0.a) + d0.b * d0.a;
        };
        mix(quads_[cover].color);
        for (std::size_t q = cover + 1; q < d; ++q) {
            if (quads_[q].folded) continue;
            mix(quads_[q].color);
            for (std::size_t v = q * 6; v < q * 6 + 6; ++v) mix(vertices_[v].color);
        }
        dimmer.folded = true;
    }
}

// A shape's fully opaque rectangles (one, or the two bands of a rounded rectangle),
// taken on the pixel grid, cut its quad into a grid of up to 5 x 5 cells: those
// inside a band are flat, the others keep the shape's program. The cells tile the
// quad with shared edges, so every pixel is drawn once, by the piece its centre is in.
void InterfacePlanner::cutSolidShapes() {
    cutQuads_.clear();
    cutVertices_.clear();
    shown_ = 0;
    for (std::size_t i = 0; i < quads_.size(); ++i) {
        const Quad& q = quads_[i];
        const auto firstVertex = vertices_.begin() + static_cast<std::ptrdiff_t>(i) * 6;
        if (!q.hidden) ++shown_;
        std::array<Rect, 2> bands{};
        const int bandCount = q.hidden ? 0 : q.solidCount;
        for (int b = 0; b < bandCount; ++b)
            bands[static_cast<std::size_t>(b)] = pixelsWithCentresIn(q.solid[static_cast<std::size_t>(b)]);
        const Rect& vertical = bands[0];
        const Rect& horizontal = bandCount > 1 ? bands[1] : bands[0];
        if (bandCount == 0 || area(united(vertical, horizontal)) < kMinFlatPixels || !inside(vertical, q.bounds) ||
            !inside(horizontal, q.bounds)) {
            cutQuads_.push_back(q);
            cutVertices_.insert(cutVertices_.end(), firstVertex, firstVertex + 6);
            continue;
        }
        const UiVertex& corner = *firstVertex;
        const Vec2 centre = corner.position - corner.local;
        std::array<float, 6> xs{q.bounds.min.x, horizontal.min.x, vertical.min.x,
                                vertical.max.x, horizontal.max.x, q.bounds.max.x};
        std::array<float, 6> ys{q.bounds.min.y,   vertical.min.y, horizontal.min.y,
                                horizontal.max.y, vertical.max.y, q.bounds.max.y};
        std::sort(xs.begin(), xs.end());
        std::sort(ys.begin(), ys.end());
        for (std::size_t y = 0; y + 1 < ys.size(); ++y)
            for (std::size_t x = 0; x + 1 < xs.size(); ++x) {
                const Rect cell{{xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}};
                if (area(cell) <= 0.0f) continue;
                Quad piece = q;
                piece.bounds = cell;
                piece.solidCount = 0;
                if (inside(cell, vertical) || inside(cell, horizontal)) piece.program = UiProgram::Flat;
                cutQuads_.push_back(piece);
                const auto at = [&](Vec2 p) {
                    return UiVertex{p, p - centre, corner.color, corner.shape, corner.halfSize};
                };
                const UiVertex a = at(cell.min), b = at({cell.max.x, cell.min.y}), c = at(cell.max),
                               d = at({cell.min.x, cell.max.y});
                cutVertices_.insert(cutVertices_.end(), {a, b, c, a, c, d});
            }
    }
    quads_.swap(cutQuads_);
    vertices_.swap(cutVertices_);
}

bool InterfacePlanner::overlaps(const Batch& b, const Rect& bounds) const {
    if (!intersects(b.bounds, bounds)) return false;
    return std::any_of(b.quads.begin(), b.quads.end(),
                       [&](int i) { return intersects(quads_[static_cast<std::size_t>(i)].bounds, bounds); });
}

// Each seen quad joins the earliest batch of its program that no batch after it
// overlaps: it then still draws after everything it overlaps that came before it.
void InterfacePlanner::batch(FrameList& frame) {
    batches_.clear();
    for (std::size_t i = 0; i < quads_.size(); ++i) {
        const Quad& q = quads_[i];
        if (q.hidden) continue;
        Batch* join = nullptr;
        for (auto it = batches_.rbegin(); it != batches_.rend(); ++it) {
            if (it->program == q.program) join = &*it;
            if (overlaps(*it, q.bounds)) break;
        }
        if (!join) {
            batches_.push_back(Batch{q.program, q.bounds, {}});
            join = &batches_.back();
        }
        join->bounds = united(join->bounds, q.bounds);
        join->quads.push_back(static_cast<int>(i));
    }
    std::vector<UiVertex>& packed = frame.uiVertices;
    for (const Batch& b : batches_) {
        frame.uiBatches.push_back(UiBatch{b.program, packed.size(), b.quads.size() * 6});
        for (const int quad : b.quads) {
            const auto first = vertices_.begin() + static_cast<std::ptrdiff_t>(quad) * 6;
            packed.insert(packed.end(), first, first + 6);
        }
    }
}

void InterfacePlanner::addObject(const GameObject& object, float scale, bool isCanvasRoot) {
    if (!isCanvasRoot && object.getComponent<Canvas>()) return;  // a nested canvas draws in its own turn
    if (const auto* rectTransform = object.getComponent<RectTransform>()) {
        const Rect rect = scaled(rectTransform->rectInCanvas(targetPixels_), scale);
        if (const auto* image = object.getComponent<Image>()) addImage(object, *image, rect, scale);
        if (const auto* slider = object.getComponent<Slider>()) addSlider(*slider, rect, scale);
        if (const auto* label = object.getComponent<Label>()) addLabel(*label, rect, scale);
    }
    for (const Transform* child : object.transform().children()) {
        const GameObject& c = child->gameObject();
        if (c.activeSelf() && !c.isDestroyed()) addObject(c, scale, false);
    }
}

void InterfacePlanner::addImage(const GameObject& object, const Image& image, Rect rect, float scale) {
    const ImageLook look = imageLook(image, object.getComponent<Button>(), rect, scale);
    static constexpr Kind kKinds[] = {kRectangle, kRounded, kCircle, kTriangle, kStar, kShip};
    const Kind kind = kKinds[static_cast<int>(image.shape)];
    const Vec2 size = look.rect.size();
    const float radius = kind == kRounded ? std::min(0.5f * std::min(size.x, size.y), kCornerRadius * scale) : 0.0f;
    const float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
    if (look.color.a > 0.0f) addShape(look.rect, kind, look.color, radius, 0.0f, fill);
    if (image.outlineWidth > 0.0f && image.outlineColor.a > 0.0f)
        addShape(look.rect, kind, look.outlineColor, radius, std::max(image.outlineWidth * scale, 1.0f), fill);
    if (look.ring)
        addShape(look.ring->rect, kind, look.ring->color, kind == kRounded ? radius + look.ring->grow : 0.0f,
                 look.ring->width);
}

void InterfacePlanner::addSlider(const Slider& slider, Rect rect, float scale) {
    const Vec2 size = rect.size();
    const float radius = std::min(0.5f * std::min(size.x, size.y), kCornerRadius * scale);
    addShape(rect, kRounded, slider.backColor, radius, 0.0f);
    const float range = slider.maxValue - slider.minValue;
    const float fraction = range > 0.0f ? std::clamp((slider.value() - slider.minValue) / range, 0.0f, 1.0f) : 0.0f;
    if (fraction > 0.0f) addShape(rect, kRounded, slider.fillColor, radius, 0.0f, fraction);
}

void InterfacePlanner::addLabel(const Label& label, Rect rect, float scale) {
    if (!font_ || !font_->loaded() || label.text.empty() || label.color.a <= 0.0f) return;
    const FontAtlas::Layout layout = font_->layout(label.text, label.fontSize * scale, rect, label.align);
    for (const FontAtlas::Quad& q : layout.quads)
        addQuad(q.min, q.max, Vec2{q.uvMin.x, q.uvMax.y}, Vec2{q.uvMax.x, q.uvMin.y}, label.color,
                Vec4{kText, 0.0f, 0.0f, 0.0f}, Vec2{0.0f});
}

void InterfacePlanner::addShape(Rect rect, Kind kind, Color color, float radius, float outline, float fill) {
    const Vec2 size = rect.size();
    if (size.x <= 0.0f || size.y <= 0.0f || fill <= 0.0f) return;
    const Vec2 centre = rect.center();
    const Vec2 half = size * 0.5f;
    // One pixel of margin so the smoothed edge is not clipped by the quad.
    const Vec2 min = rect.min - Vec2(1.0f);
    Vec2 max = rect.max + Vec2(1.0f);
    if (fill < 1.0f) max.x = rect.min.x + size.x * fill;
    const Vec4 shape{static_cast<float>(kind), outline, radius, 0.0f};
    // A rectangle's ring is drawn as four strips along its sides: its middle would
    // only be shaded to nothing.
    const float band = radius + outline + 1.0f;
    if (outline > 0.0f && fill >= 1.0f && (kind == kRectangle || kind == kRounded) &&
        max.y - min.y > 2.0f * band + 2.0f && max.x - min.x > 2.0f * band + 2.0f) {
        const Rect strips[] = {{{min.x, max.y - band}, max},
                               {min, {max.x, min.y + band}},
                               {{min.x, min.y + band}, {min.x + band, max.y - band}},
                               {{max.x - band, min.y + band}, {max.x, max.y - band}}};
        for (const Rect& r : strips) addQuad(r.min, r.max, r.min - centre, r.max - centre, color, shape, half);
        return;
    }
    addQuad(min, max, min - centre, max - centre, color, shape, half);
    Quad& q = quads_.back();
    // Where coverage is 1 (it lies half a pixel inside the edge).
    const Rect inner = grown(rect, Vec2(-0.5f));
    if (kind == kRectangle && outline <= 0.0f && fill >= 1.0f && color.a > 0.0f && color.a < 1.0f)
        q.plainTranslucent = inner;
    // Where it is fully opaque.
    if (color.a < 1.0f || outline > 0.0f || fill < 1.0f) return;
    if (kind == kRectangle) {
        q.solid[0] = inner;
        q.solidCount = 1;
    } else if (kind == kRounded) {
        q.solid[0] = grown(inner, Vec2{-radius, 0.0f});
        q.solid[1] = grown(inner, Vec2{0.0f, -radius});
        q.solidCount = 2;
    } else if (kind == kCircle) {
        const float side = std::min(half.x, half.y) * 0.7071f - 0.5f;
        q.solid[0] = Rect{centre - Vec2(side), centre + Vec2(side)};
        q.solidCount = side > 0.0f ? 1 : 0;
    }
}

void InterfacePlanner::addQuad(Vec2 min, Vec2 max, Vec2 localMin, Vec2 localMax, Color color, Vec4 shape,
                               Vec2 halfSize) {
    const UiVertex a{min, localMin, color, shape, halfSize};
    const UiVertex b{{max.x, min.y}, {localMax.x, localMin.y}, color, shape, halfSize};
    const UiVertex c{max, localMax, color, shape, halfSize};
    const UiVertex d{{min.x, max.y}, {localMin.x, localMax.y}, color, shape, halfSize};
    vertices_.insert(vertices_.end(), {a, b, c, a, c, d});
    static constexpr UiProgram kPrograms[] = {UiProgram::Text,   UiProgram::Box,    UiProgram::Box,   UiProgram::Circle,
                                              UiProgram::Figure, UiProgram::Figure, UiProgram::Figure};
    Quad q;
    q.bounds = Rect{glm::min(min, max), glm::max(min, max)};
    q.program = kPrograms[static_cast<int>(shape.x + 0.5f)];
    q.color = color;
    quads_.push_back(q);
}

}  // namespace cf
