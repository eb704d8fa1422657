// Anchored rectangles resolved against their parents up to the canvas.
#include "platform/game_object.h"
#include "platform/ui.h"

namespace cf {

namespace {

// The whole canvas in its own units; without any canvas the window itself at one
// unit per pixel, so a stray widget still has a place.
Rect wholeCanvas(const Canvas* canvas, Vec2 screenSize) {
    return Rect{Vec2{0.0f}, canvas ? canvas->sizeInUnits(screenSize) : screenSize};
}

}  // namespace

Canvas* RectTransform::canvas() const {
    for (GameObject* object = &gameObject(); object; object = object->parent())
        if (auto* found = object->getComponent<Canvas>()) return found;
    return nullptr;
}

Rect RectTransform::rectInCanvas(Vec2 screenSize) const {
    const GameObject& self = gameObject();
    if (const auto* own = self.getComponent<Canvas>()) return wholeCanvas(own, screenSize);

    const GameObject* parentObject = self.parent();
    const RectTransform* parentRect = parentObject ? parentObject->getComponent<RectTransform>() : nullptr;
    // A parent carrying the canvas resolves to the whole canvas by the rule above.
    const Rect parent = parentRect ? parentRect->rectInCanvas(screenSize) : wholeCanvas(canvas(), screenSize);

    const Vec2 parentSize = parent.size();
    const Vec2 anchorLow = parent.min + anchorMin * parentSize;
    const Vec2 anchorHigh = parent.min + anchorMax * parentSize;
    const Vec2 size = (anchorHigh - anchorLow) + sizeDelta;
    const Vec2 pivotPoint = anchorLow + (anchorHigh - anchorLow) * pivot + anchoredPosition;
    const Vec2 min = pivotPoint - size * pivot;
    return Rect{min, min + size};
}

}  // namespace cf
