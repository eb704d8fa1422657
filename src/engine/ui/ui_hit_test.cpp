/*
 * Flattens the active canvases into one list of widgets and answers a hit test by walking it
 * backwards, so the first rectangle containing the point is the topmost. Reachability runs that
 * same test at a button's own centre and asks whether climbing from the hit object leads back to
 * the button. No list is kept between calls, so each test sees what handlers changed before it.
 */
#include "engine/ui/ui_hit_test.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/game_object.h"
#include "platform/scene_manager.h"
#include "platform/ui.h"

namespace cf {

namespace {

bool isRaycastTarget(const GameObject& object) {
    if (const auto* image = object.getComponent<Image>(); image && image->raycastTarget) return true;
    if (const auto* label = object.getComponent<Label>(); label && label->raycastTarget) return true;
    return object.getComponent<Button>() != nullptr;  // its rectangle is its hit area
}

// Appends `object` and its active descendants in draw order. A nested Canvas is
// drawn as a canvas of its own, so its subtree is left to it.
void appendDrawOrder(GameObject& object, std::vector<GameObject*>& out) {
    out.push_back(&object);
    for (const Transform* child : object.transform().children()) {
        GameObject& next = child->gameObject();
        // Skipping a child drops its whole subtree, so activeSelf is enough here: the canvas at
        // the root was already checked with activeInHierarchy.
        if (!next.activeSelf() || next.isDestroyed() || next.getComponent<Canvas>()) continue;
        appendDrawOrder(next, out);
    }
}

}  // namespace

std::vector<GameObject*> widgetsInDrawOrder(const SceneManager& scenes) {
    std::vector<GameObject*> canvases;
    for (GameObject* object : scenes.liveObjectList())
        if (!object->isDestroyed() && object->getComponent<Canvas>() && object->activeInHierarchy())
            canvases.push_back(object);
    // Stable, so canvases with equal sortOrder keep their order in the live list and the later one
    // counts as on top.
    std::stable_sort(canvases.begin(), canvases.end(), [](const GameObject* a, const GameObject* b) {
        return a->getComponent<Canvas>()->sortOrder < b->getComponent<Canvas>()->sortOrder;
    });
    std::vector<GameObject*> order;
    for (GameObject* canvas : canvases) appendDrawOrder(*canvas, order);
    return order;
}

GameObject* hitTestUi(const SceneManager& scenes, Vec2 screenPosition, Vec2 screenSize) {
    const std::vector<GameObject*> order = widgetsInDrawOrder(scenes);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        GameObject* object = *it;
        const auto* rect = object->getComponent<RectTransform>();
        if (!rect || !isRaycastTarget(*object)) continue;
        const Canvas* canvas = rect->canvas();
        const float scale = canvas ? canvas->scaleFactor(screenSize) : 1.0f;
        // Rectangles are in canvas units and the press in pixels: at scale 2, a press at (200,
        // 100) is tested at (100, 50).
        if (rect->rectInCanvas(screenSize).contains(screenPosition / scale)) return object;
    }
    return nullptr;
}

std::shared_ptr<Button> nearestButton(GameObject* object) {
    // The climb stops at the first Button even if it is not interactable, so a switched-off button
    // never passes a press to one above it.
    for (; object; object = object->parent())
        if (auto button = object->getComponentShared<Button>()) return button;
    return nullptr;
}

bool canBeReached(const SceneManager& scenes, const Button& button, Vec2 screenSize) {
    if (button.isDestroyed() || !button.interactable) return false;
    const GameObject& object = button.gameObject();
    if (object.isDestroyed() || !object.activeInHierarchy()) return false;
    const auto* rect = object.getComponent<RectTransform>();
    if (!rect || !rect->canvas()) return false;
    const Vec2 centre = widgetScreenCentre(object, screenSize);
    // A hit on the button's own label still climbs to it, while a covering panel leads to another
    // button or none.
    return nearestButton(hitTestUi(scenes, centre, screenSize)).get() == &button;
}

Vec2 widgetScreenCentre(const GameObject& widget, Vec2 screenSize) {
    const auto* rect = widget.getComponent<RectTransform>();
    if (!rect) throw std::invalid_argument("screenCenterOf: '" + widget.name() + "' has no RectTransform");
    const Canvas* canvas = rect->canvas();
    const float scale = canvas ? canvas->scaleFactor(screenSize) : 1.0f;
    return rect->rectInCanvas(screenSize).center() * scale;
}

}  // namespace cf
