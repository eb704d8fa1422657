// Widget quads, button looks, what hides what, and the batches per program.
#include "engine/gl/gl_ui.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/ui/mip_chain.h"
#include "platform/transform.h"

namespace cf {

namespace {

// Canvas units: the corner radius of rounded rectangles, the focus ring and its gap.
constexpr float kCornerRadius = 20.0f;
constexpr float kFocusRingWidth = 4.0f;
constexpr float kFocusRingGap = 4.0f;
constexpr Color kFocusRingColor{1.0f, 0.95f, 0.55f, 0.95f};
// A shape is cut into a flat middle and edge pieces only when its middle spares
// at least this many pixels of distance function: below that the extra draw
// calls and pieces cost more than they save.
constexpr float kMinFlatPixels = 4096.0f;
// A pressed button sits this fraction of its size inwards on every side, and darker.
constexpr float kPressedInset = 0.04f;
constexpr float kPressedShade = 0.7f;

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

// Immutable texture storage: core in GL ES 3.0 and GL 4.2, an extension before.
bool hasTextureStorage() {
    return !epoxy_is_desktop_gl() || epoxy_gl_version() >= 42 || epoxy_has_gl_extension("GL_ARB_texture_storage");
}

Color disabledLook(Color c) {
    const float grey = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    const Vec3 rgb = glm::mix(Vec3(c), Vec3(grey), 0.75f) * 0.75f;
    return Color{rgb, c.a * 0.55f};
}

}  // namespace

GlUi::GlUi(const GlDriver& driver, const FontAtlas& font)
    : font_(font),
      blendFlatPieces_(driver.quirks.blendFlatPieces),
      screenCopy_(driver.dialect == GlslDialect::Desktop330) {
    for (int i = 0; i < kUiProgramCount; ++i) {
        programs_[static_cast<std::size_t>(i)] =
            std::make_unique<GlProgram>(uiShader(static_cast<UiProgram>(i), driver.quirks), driver);
        screenUniforms_[static_cast<std::size_t>(i)] = programs_[static_cast<std::size_t>(i)]->uniform("uScreen");
    }
    atlasSampler_ = programs_[static_cast<std::size_t>(UiProgram::Text)]->uniform("uAtlas");
    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    constexpr auto stride = static_cast<GLsizei>(sizeof(Vertex));
    const auto attributeAt = [&](GLuint location, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride, bufferOffset(offset));
    };
    attributeAt(attribute::kUiPosition, 2, offsetof(Vertex, position));
    attributeAt(attribute::kUiLocal, 2, offsetof(Vertex, local));
    attributeAt(attribute::kUiColor, 4, offsetof(Vertex, color));
    attributeAt(attribute::kUiShape, 4, offsetof(Vertex, shape));
    attributeAt(attribute::kUiHalfSize, 2, offsetof(Vertex, halfSize));
    glBindVertexArray(0);

    glGenTextures(1, &atlas_);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (font_.loaded()) {
        // Our own smaller levels: glGenerateMipmap is slow to start on llvmpipe.
        const std::vector<MipLevel>& levels = font_.smallerLevels();
        const auto levelCount = static_cast<GLsizei>(levels.size() + 1);
        if (hasTextureStorage()) {
            // All levels allocated at once: level by level, llvmpipe remakes the
            // texture (and copies what it holds) as each new level arrives.
            glTexStorage2D(GL_TEXTURE_2D, levelCount, GL_R8, font_.width(), font_.height());
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, font_.width(), font_.height(), GL_RED, GL_UNSIGNED_BYTE,
                            font_.pixels().data());
            for (std::size_t i = 0; i < levels.size(); ++i)
                glTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(i + 1), 0, 0, levels[i].width, levels[i].height,
                                GL_RED, GL_UNSIGNED_BYTE, levels[i].pixels.data());
        } else {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font_.width(), font_.height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                         font_.pixels().data());
            for (std::size_t i = 0; i < levels.size(); ++i)
                glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i + 1), GL_R8, levels[i].width, levels[i].height, 0,
                             GL_RED, GL_UNSIGNED_BYTE, levels[i].pixels.data());
        }
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels.size()));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    } else {
        const std::uint8_t white = 255;  // shapes never sample it; a complete texture all the same
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &white);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glBindTexture(GL_TEXTURE_2D, 0);
}

GlUi::~GlUi() {  // the programs go with their unique_ptrs
    glDeleteTextures(1, &atlas_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteVertexArrays(1, &vertexArray_);
}

std::optional<Color> GlUi::prepare(const std::vector<GameObject*>& liveObjects, Vec2 screenPixels) {
    screenPixels_ = screenPixels;
    vertices_.clear();
    quads_.clear();
    canvases_.clear();
    for (const GameObject* object : liveObjects) {
        if (object->isDestroyed() || !object->activeInHierarchy()) continue;
        if (const auto* canvas = object->getComponent<Canvas>()) canvases_.emplace_back(canvas, object);
    }
    std::stable_sort(canvases_.begin(), canvases_.end(),
                     [](const auto& a, const auto& b) { return a.first->sortOrder < b.first->sortOrder; });
    for (const auto& [canvas, object] : canvases_) addObject(*object, canvas->scaleFactor(screenPixels), true);
    const std::optional<Color> cover = hideCovered();
    cutSolidShapes();
    batch();
    chooseReuse(cover);
    return cover;
}

// Marks the quads nobody can see: those under the topmost opaque full-screen
// rectangle (which becomes the clear colour), and those wholly inside an opaque
// shape drawn later.
std::optional<Color> GlUi::hideCovered() {
    std::optional<Color> cover;
    hidden_ = 0;
    const Rect pixelCentres{Vec2{0.5f}, screenPixels_ - Vec2{0.5f}};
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

Rect GlUi::sceneWindowOutside(const std::vector<Rect>& solids) const {
    Rect window{Vec2{0.0f}, screenPixels_};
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

void GlUi::foldDimmers(std::size_t cover) {
    const Rect pixelCentres{Vec2{0.5f}, screenPixels_ - Vec2{0.5f}};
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
void GlUi::cutSolidShapes() {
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
        const Vertex& corner = *firstVertex;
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
                    return Vertex{p, p - centre, corner.color, corner.shape, corner.halfSize};
                };
                const Vertex a = at(cell.min), b = at({cell.max.x, cell.min.y}), c = at(cell.max),
                             d = at({cell.min.x, cell.max.y});
                cutVertices_.insert(cutVertices_.end(), {a, b, c, a, c, d});
            }
    }
    quads_.swap(cutQuads_);
    vertices_.swap(cutVertices_);
}

void GlUi::chooseReuse(const std::optional<Color>& cover) {
    const auto sameBatches = [&] {
        if (batches_.size() != last_.batches.size()) return false;
        for (std::size_t i = 0; i < batches_.size(); ++i)
            if (last_.batches[i] != std::pair{batches_[i].program, batches_[i].quads.size()}) return false;
        return true;
    };
    const bool unchanged = cover && !packed_.empty() && last_.cover == cover && last_.screenPixels == screenPixels_ &&
                           last_.vertices == packed_ && sameBatches();
    if (unchanged) {
        reuse_ = copyHoldsLast_ ? Reuse::Show : Reuse::Take;
        return;
    }
    reuse_ = Reuse::None;
    copyHoldsLast_ = false;
    last_.cover = cover;
    last_.screenPixels = screenPixels_;
    last_.vertices.clear();
    last_.batches.clear();
    // Only a frame over an opaque screen is ever shown from a copy: a run's frames,
    // which have none, keep no layout to compare.
    if (!cover) return;
    last_.vertices = packed_;
    for (const Batch& b : batches_) last_.batches.emplace_back(b.program, b.quads.size());
}

bool GlUi::overlaps(const Batch& b, const Rect& bounds) const {
    if (!intersects(b.bounds, bounds)) return false;
    return std::any_of(b.quads.begin(), b.quads.end(),
                       [&](int i) { return intersects(quads_[static_cast<std::size_t>(i)].bounds, bounds); });
}

// Each seen quad joins the earliest batch of its program that no batch after it
// overlaps: it then still draws after everything it overlaps that came before it.
void GlUi::batch() {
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
    packed_.clear();
    for (const Batch& b : batches_)
        for (const int quad : b.quads) {
            const auto first = vertices_.begin() + static_cast<std::ptrdiff_t>(quad) * 6;
            packed_.insert(packed_.end(), first, first + 6);
        }
}

GlUi::Counts GlUi::draw() {
    Counts counts;
    counts.hiddenQuads = hidden_;
    if (reuse_ == Reuse::Show) {
        screenCopy_.show();
        return counts;
    }
    counts.quads = shown_;
    if (packed_.empty()) return counts;

    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    const std::size_t bytes = packed_.size() * sizeof(Vertex);
    if (bytes > capacity_) {
        capacity_ = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), packed_.data());

    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    // Straight alpha over the scene; the target's alpha stays opaque (flat pieces
    // are opaque).
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    std::optional<bool> blending;
    glBindVertexArray(vertexArray_);
    std::array<bool, kUiProgramCount> prepared{};
    GLint first = 0;
    for (const Batch& b : batches_) {
        const auto program = static_cast<std::size_t>(b.program);
        programs_[program]->use();
        const bool blend = b.program != UiProgram::Flat || blendFlatPieces_;
        if (blending != blend) {
            if (blend)
                glEnable(GL_BLEND);
            else
                glDisable(GL_BLEND);
            blending = blend;
        }
        if (!prepared[program]) {
            glUniform2f(screenUniforms_[program], screenPixels_.x, screenPixels_.y);
            if (b.program == UiProgram::Text) glUniform1i(atlasSampler_, 0);
            prepared[program] = true;
        }
        const auto count = static_cast<GLsizei>(b.quads.size() * 6);
        glDrawArrays(GL_TRIANGLES, first, count);
        first += count;
        ++counts.drawCalls;
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    if (reuse_ == Reuse::Take) copyHoldsLast_ = screenCopy_.take(screenPixels_);
    return counts;
}

void GlUi::addObject(const GameObject& object, float scale, bool isCanvasRoot) {
    if (!isCanvasRoot && object.getComponent<Canvas>()) return;  // a nested canvas draws in its own turn
    if (const auto* rectTransform = object.getComponent<RectTransform>()) {
        const Rect rect = scaled(rectTransform->rectInCanvas(screenPixels_), scale);
        if (const auto* image = object.getComponent<Image>()) addImage(object, *image, rect, scale);
        if (const auto* slider = object.getComponent<Slider>()) addSlider(*slider, rect, scale);
        if (const auto* label = object.getComponent<Label>()) addLabel(*label, rect, scale);
    }
    for (const Transform* child : object.transform().children()) {
        const GameObject& c = child->gameObject();
        if (c.activeSelf() && !c.isDestroyed()) addObject(c, scale, false);
    }
}

void GlUi::addImage(const GameObject& object, const Image& image, Rect rect, float scale) {
    Color color = image.color;
    color.a *= image.fadeAlpha();
    const Button* button = object.getComponent<Button>();
    if (button) {
        if (!button->interactable) {
            color = disabledLook(color);
        } else if (button->isPressed()) {
            color = Color{Vec3(color) * kPressedShade, color.a};
            const Vec2 inset = rect.size() * kPressedInset;
            rect = Rect{rect.min + inset, rect.max - inset};
        } else if (button->focused) {
            color = Color{glm::mix(Vec3(color), Vec3(1.0f), 0.2f), color.a};
        }
    }
    static constexpr Kind kKinds[] = {kRectangle, kRounded, kCircle, kTriangle, kStar, kShip};
    const Kind kind = kKinds[static_cast<int>(image.shape)];
    const Vec2 size = rect.size();
    const float radius = kind == kRounded ? std::min(0.5f * std::min(size.x, size.y), kCornerRadius * scale) : 0.0f;
    const float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
    if (color.a > 0.0f) addShape(rect, kind, color, radius, 0.0f, fill);
    if (image.outlineWidth > 0.0f && image.outlineColor.a > 0.0f) {
        Color edge = image.outlineColor;
        edge.a *= image.fadeAlpha();
        if (button && !button->interactable) edge = disabledLook(edge);
        addShape(rect, kind, edge, radius, std::max(image.outlineWidth * scale, 1.0f), fill);
    }
    if (button && button->focused && button->interactable) {
        const float width = std::max(kFocusRingWidth * scale, 2.0f);
        const float grow = width + std::max(kFocusRingGap * scale, 1.0f);
        const Rect ring{rect.min - Vec2(grow), rect.max + Vec2(grow)};
        addShape(ring, kind, Color{Vec3(kFocusRingColor), kFocusRingColor.a * image.fadeAlpha()},
                 kind == kRounded ? radius + grow : 0.0f, width);
    }
}

void GlUi::addSlider(const Slider& slider, Rect rect, float scale) {
    const Vec2 size = rect.size();
    const float radius = std::min(0.5f * std::min(size.x, size.y), kCornerRadius * scale);
    addShape(rect, kRounded, slider.backColor, radius, 0.0f);
    const float range = slider.maxValue - slider.minValue;
    const float fraction = range > 0.0f ? std::clamp((slider.value() - slider.minValue) / range, 0.0f, 1.0f) : 0.0f;
    if (fraction > 0.0f) addShape(rect, kRounded, slider.fillColor, radius, 0.0f, fraction);
}

void GlUi::addLabel(const Label& label, Rect rect, float scale) {
    if (!font_.loaded() || label.text.empty() || label.color.a <= 0.0f) return;
    const FontAtlas::Layout layout = font_.layout(label.text, label.fontSize * scale, rect, label.align);
    for (const FontAtlas::Quad& q : layout.quads)
        addQuad(q.min, q.max, Vec2{q.uvMin.x, q.uvMax.y}, Vec2{q.uvMax.x, q.uvMin.y}, label.color,
                Vec4{kText, 0.0f, 0.0f, 0.0f}, Vec2{0.0f});
}

void GlUi::addShape(Rect rect, Kind kind, Color color, float radius, float outline, float fill) {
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

void GlUi::addQuad(Vec2 min, Vec2 max, Vec2 localMin, Vec2 localMax, Color color, Vec4 shape, Vec2 halfSize) {
    const Vertex a{min, localMin, color, shape, halfSize};
    const Vertex b{{max.x, min.y}, {localMax.x, localMin.y}, color, shape, halfSize};
    const Vertex c{max, localMax, color, shape, halfSize};
    const Vertex d{{min.x, max.y}, {localMin.x, localMax.y}, color, shape, halfSize};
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
