// Pointer presses and releases of one frame, delivered to the buttons under them.
#include "engine/ui/ui_input.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/scene_manager.h"
#include "platform/ui.h"

namespace cf {

namespace {

constexpr int kMousePointer = -1;

bool isRaycastTarget(const GameObject& object) {
    if (const auto* image = object.getComponent<Image>(); image && image->raycastTarget) return true;
    if (const auto* label = object.getComponent<Label>(); label && label->raycastTarget) return true;
    return object.getComponent<Button>() != nullptr;  // its rectangle is its hit area
}

// Appends `object` and its active descendants in draw order (parents under their
// children, later siblings on top). A nested Canvas is drawn as a canvas of its
// own, so its subtree is left to it.
void appendDrawOrder(GameObject& object, std::vector<GameObject*>& out) {
    out.push_back(&object);
    for (const Transform* child : object.transform().children()) {
        GameObject& next = child->gameObject();
        if (!next.activeSelf() || next.isDestroyed() || next.getComponent<Canvas>()) continue;
        appendDrawOrder(next, out);
    }
}

// Every widget object of the live scenes, bottom first.
std::vector<GameObject*> drawOrder(const SceneManager& scenes) {
    std::vector<GameObject*> canvases;
    for (GameObject* object : scenes.liveObjects())
        if (!object->isDestroyed() && object->getComponent<Canvas>() && object->activeInHierarchy())
            canvases.push_back(object);
    std::stable_sort(canvases.begin(), canvases.end(), [](const GameObject* a, const GameObject* b) {
        return a->getComponent<Canvas>()->sortOrder < b->getComponent<Canvas>()->sortOrder;
    });
    std::vector<GameObject*> order;
    for (GameObject* canvas : canvases) appendDrawOrder(*canvas, order);
    return order;
}

std::shared_ptr<Button> nearestButton(GameObject* object) {
    for (; object; object = object->parent())
        if (auto button = object->getComponentShared<Button>()) return button;
    return nullptr;
}

bool canBeClicked(const Button& button) {
    return button.interactable && !button.isDestroyed() && !button.gameObject().isDestroyed() &&
           button.gameObject().activeInHierarchy();
}

enum class PointerAction { Press, Release, Cancel };

struct PointerEvent {
    int pointer;
    Vec2 position;
    PointerAction action;
};

// The frame's pointer events in the order they happened.
std::vector<PointerEvent> collectEvents(const Input& input) {
    std::vector<PointerEvent> events;
    const Vec2 mouse = input.pointerPosition();
    // The backend may also report the first finger as the primary pointer; while
    // fingers are down the touches speak for them, so a mouse press is not taken
    // twice. A mouse release always goes through so no button stays pressed.
    const bool mousePressCounts = input.touchCount() == 0;
    if (input.pointerDown() && input.pointerUp()) {
        // Both in one frame: still held means it went up first, then down again.
        if (input.pointerHeld()) {
            events.push_back({kMousePointer, mouse, PointerAction::Release});
            if (mousePressCounts) events.push_back({kMousePointer, mouse, PointerAction::Press});
        } else {
            if (mousePressCounts) events.push_back({kMousePointer, mouse, PointerAction::Press});
            events.push_back({kMousePointer, mouse, PointerAction::Release});
        }
    } else if (input.pointerDown() && mousePressCounts) {
        events.push_back({kMousePointer, mouse, PointerAction::Press});
    } else if (input.pointerUp()) {
        events.push_back({kMousePointer, mouse, input.pointerCanceled() ? PointerAction::Cancel : PointerAction::Release});
    }
    for (const Touch& touch : input.touches()) {
        switch (touch.phase) {
            case TouchPhase::Began:
                events.push_back({touch.fingerId, touch.position, PointerAction::Press});
                break;
            case TouchPhase::Ended:
                events.push_back({touch.fingerId, touch.position, PointerAction::Release});
                break;
            case TouchPhase::Canceled:
                events.push_back({touch.fingerId, touch.position, PointerAction::Cancel});
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                break;
        }
    }
    return events;
}

}  // namespace

GameObject* UiInput::hitTest(const SceneManager& scenes, Vec2 screenPosition, Vec2 screenSize) const {
    const std::vector<GameObject*> order = drawOrder(scenes);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        GameObject* object = *it;
        const auto* rect = object->getComponent<RectTransform>();
        if (!rect || !isRaycastTarget(*object)) continue;
        const Canvas* canvas = rect->canvas();
        const float scale = canvas ? canvas->scaleFactor(screenSize) : 1.0f;
        if (rect->rectInCanvas(screenSize).contains(screenPosition / scale)) return object;
    }
    return nullptr;
}

Vec2 UiInput::screenCenterOf(const GameObject& widget, Vec2 screenSize) {
    const auto* rect = widget.getComponent<RectTransform>();
    if (!rect) throw std::invalid_argument("screenCenterOf: '" + widget.name() + "' has no RectTransform");
    const Canvas* canvas = rect->canvas();
    const float scale = canvas ? canvas->scaleFactor(screenSize) : 1.0f;
    return rect->rectInCanvas(screenSize).center() * scale;
}

void UiInput::dispatch(const Input& input, const SceneManager& scenes) {
    const Vec2 screen = input.screenSize();
    // Hit tests run per event, after the handlers of the events before it: a handler
    // that hides a panel or destroys an object changes what the next pointer finds.
    // Buttons are held by shared pointer while their handlers run.
    auto buttonAt = [&](Vec2 position) { return nearestButton(hitTest(scenes, position, screen)); };

    auto release = [&](int pointer, Vec2 position, bool mayClick) {
        auto found = pressed_.find(pointer);
        if (found == pressed_.end()) return;
        std::shared_ptr<Button> button = found->second.lock();
        pressed_.erase(found);
        if (!button || button->isDestroyed()) return;
        const bool overSameButton = mayClick && buttonAt(position) == button;
        if (button->pressCount_ > 0) --button->pressCount_;
        button->onRelease.raise();
        // The release handler may have switched the button off.
        if (overSameButton && canBeClicked(*button)) button->onClick.raise();
    };

    for (const PointerEvent& event : collectEvents(input)) {
        switch (event.action) {
            case PointerAction::Press: {
                release(event.pointer, event.position, false);  // a release we never heard of
                std::shared_ptr<Button> button = buttonAt(event.position);
                // A press on no button, or on one that is switched off, is swallowed.
                if (!button || !canBeClicked(*button)) break;
                ++button->pressCount_;
                pressed_[event.pointer] = button;
                button->onPress.raise();
                break;
            }
            case PointerAction::Release:
                release(event.pointer, event.position, true);
                break;
            case PointerAction::Cancel:
                release(event.pointer, event.position, false);
                break;
        }
    }
}

}  // namespace cf
