// The interface arranged for the screen's shape.
#include "services/ScreenArrangement.h"

#include <algorithm>
#include <functional>

#include "platform/input.h"
#include "platform/runtime.h"
#include "platform/transform.h"

namespace cf::game {

namespace {

// The enum's values 0 to 2 serve as indexes into the arrays of kScreenShapes elements, so a new
// shape must raise that count too.
constexpr std::size_t slot(ScreenShape shape) { return static_cast<std::size_t>(shape); }
constexpr ScreenShape kPhoneShapes[] = {ScreenShape::Sideways, ScreenShape::Upright};

ScreenArrangement::Anchoring anchoringOf(const RectTransform& rect) {
    return {rect.anchorMin, rect.anchorMax, rect.pivot, rect.anchoredPosition, rect.sizeDelta};
}

// Visits the root itself first, then each child with everything under it before the next child.
void forEachUnder(GameObject& root, const std::function<void(GameObject&)>& visit) {
    visit(root);
    for (const Transform* child : root.transform().children()) forEachUnder(child->gameObject(), visit);
}

}  // namespace

// Finds the rectangle's entry or registers it, taking its present values as the Wide arrangement.
// The first call must therefore come while the rectangle still stands as built. The returned
// reference points into a vector and holds only until the next entry is added.
ScreenArrangement::RectEntry& ScreenArrangement::entryOf(RectTransform& rect) {
    for (RectEntry& entry : rects_)
        if (entry.rect.lock().get() == &rect) return entry;
    RectEntry& entry = rects_.emplace_back();
    entry.rect = rect.gameObject().getComponentShared<RectTransform>();
    entry.in[slot(ScreenShape::Wide)] = anchoringOf(rect);
    return entry;
}

ScreenArrangement::FontEntry& ScreenArrangement::entryOf(Label& label) {
    for (FontEntry& entry : fonts_)
        if (entry.label.lock().get() == &label) return entry;
    FontEntry& entry = fonts_.emplace_back();
    entry.label = label.gameObject().getComponentShared<Label>();
    entry.in[slot(ScreenShape::Wide)] = label.fontSize;
    return entry;
}

// A phone shape without an anchoring of its own takes the Sideways one, then the Wide one.
ScreenArrangement::Anchoring ScreenArrangement::anchoringIn(const RectEntry& entry, ScreenShape shape) const {
    if (entry.in[slot(shape)]) return *entry.in[slot(shape)];
    if (shape == ScreenShape::Upright && entry.in[slot(ScreenShape::Sideways)])
        return *entry.in[slot(ScreenShape::Sideways)];
    // entryOf fills Wide when it makes the entry, so this optional holds a value whenever the
    // fallback gets here.
    return *entry.in[slot(ScreenShape::Wide)];
}

float ScreenArrangement::fontIn(const FontEntry& entry, ScreenShape shape) const {
    if (entry.in[slot(shape)]) return *entry.in[slot(shape)];
    if (shape == ScreenShape::Upright && entry.in[slot(ScreenShape::Sideways)])
        return *entry.in[slot(ScreenShape::Sideways)];
    return *entry.in[slot(ScreenShape::Wide)];
}

void ScreenArrangement::place(ScreenShape shape, RectTransform& rect, const Anchoring& anchoring) {
    entryOf(rect).in[slot(shape)] = anchoring;
}

// The copy starts from the fallback, so resizing Upright before it has an anchoring of its own
// freezes the Sideways one (or the Wide one) into it. A later change to Sideways no longer reaches
// Upright.
void ScreenArrangement::resize(ScreenShape shape, RectTransform& rect, Vec2 size) {
    RectEntry& entry = entryOf(rect);
    Anchoring anchoring = anchoringIn(entry, shape);
    anchoring.size = size;
    entry.in[slot(shape)] = anchoring;
}

void ScreenArrangement::font(ScreenShape shape, Label& label, float size) { entryOf(label).in[slot(shape)] = size; }

void ScreenArrangement::fieldOfView(ScreenShape shape, Camera& camera, float degrees) {
    for (CameraEntry& entry : cameras_)
        if (entry.camera.lock().get() == &camera) {
            entry.degrees[slot(shape)] = degrees;
            return;
        }
    CameraEntry& entry = cameras_.emplace_back();
    entry.camera = camera.gameObject().getComponentShared<Camera>();
    // Cameras have no fallback between shapes: each starts with the angle as built, so setting
    // Sideways alone leaves Upright at the built angle.
    entry.degrees.fill(camera.fieldOfViewDegrees);
    entry.degrees[slot(shape)] = degrees;
}

// Afterwards both phone shapes hold values of their own for what was visited, so a later place or
// font for Sideways no longer carries over to Upright. Wide is left alone.
void ScreenArrangement::keepFloors(GameObject& root, float minTarget, float minFont) {
    forEachUnder(root, [&](GameObject& object) {
        if (auto* label = object.getComponent<Label>()) {
            FontEntry& entry = entryOf(*label);
            // Sideways is raised first, so an Upright without a size of its own starts from the
            // raised one. A label built at 20 with a floor of 24 gets 24 in both and keeps 20 in
            // Wide.
            for (ScreenShape shape : kPhoneShapes) entry.in[slot(shape)] = std::max(fontIn(entry, shape), minFont);
        }
        auto* rect = object.getComponent<RectTransform>();
        // Labels are handled before this return because text needs its floor on objects that are
        // not buttons too.
        if (!rect || !object.getComponent<Button>()) return;
        RectEntry& entry = entryOf(*rect);
        for (ScreenShape shape : kPhoneShapes) {
            Anchoring anchoring = anchoringIn(entry, shape);
            // The maximum is taken for width and height separately: 120 x 60 with a floor of 88
            // becomes 120 x 88.
            anchoring.size = glm::max(anchoring.size, Vec2{minTarget});
            entry.in[slot(shape)] = anchoring;
        }
    });
}

// Writes the values of every registered widget that still exists, replacing whatever other code
// has set on them since. Something registered after this call is not applied until the next
// arrange.
void ScreenArrangement::arrange(ScreenShape shape) {
    shape_ = shape;
    for (const RectEntry& entry : rects_) {
        auto rect = entry.rect.lock();
        if (!rect || rect->isDestroyed()) continue;
        const Anchoring a = anchoringIn(entry, shape);
        rect->anchorMin = a.anchorMin;
        rect->anchorMax = a.anchorMax;
        rect->pivot = a.pivot;
        rect->anchoredPosition = a.position;
        rect->sizeDelta = a.size;
    }
    for (const FontEntry& entry : fonts_) {
        auto label = entry.label.lock();
        if (label && !label->isDestroyed()) label->fontSize = fontIn(entry, shape);
    }
    for (const CameraEntry& entry : cameras_) {
        auto camera = entry.camera.lock();
        if (camera && !camera->isDestroyed()) camera->fieldOfViewDegrees = entry.degrees[slot(shape)];
    }
}

void ScreenArrangement::follow() {
    const ScreenShape now = fitScreen(runtime().input().screenSizeInPoints()).shape;
    // shape_ is empty before the first arrange, so the first frame arranges even for Wide. After
    // that only a change of shape does, and a resize within one shape writes nothing.
    if (!shape_ || *shape_ != now) arrange(now);
}

void ScreenArrangement::onFirstFrame() { follow(); }
void ScreenArrangement::onFrame() { follow(); }

}  // namespace cf::game
