// Pointer presses and releases of one frame, delivered to the buttons under them.
#include "engine/ui/ui_input.h"

#include "engine/ui/ui_hit_test.h"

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
        events.push_back(
            {kMousePointer, mouse, input.pointerCanceled() ? PointerAction::Cancel : PointerAction::Release});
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
    return hitTestUi(scenes, screenPosition, screenSize);
}

Vec2 UiInput::screenCenterOf(const GameObject& widget, Vec2 screenSize) {
    return widgetScreenCentre(widget, screenSize);
}

void UiInput::press(Button& button) {
    ++button.pressCount_;
    button.onPress.raise();
}

void UiInput::release(Button& button, bool mayClick) {
    if (button.pressCount_ > 0) --button.pressCount_;
    button.onRelease.raise();
    // The release handler may have switched the button off.
    if (mayClick && canBeClicked(button)) button.onClick.raise();
}

void UiInput::dispatch(const Input& input, const SceneManager& scenes) {
    dispatchPointers(input, scenes);
    dispatchKeys(input, scenes);
}

void UiInput::dispatchPointers(const Input& input, const SceneManager& scenes) {
    const Vec2 screen = input.screenSize();
    // Hit tests run per event, after the handlers of the events before it: a handler
    // that hides a panel or destroys an object changes what the next pointer finds.
    // Buttons are held by shared pointer while their handlers run.
    auto buttonAt = [&](Vec2 position) { return nearestButton(hitTestUi(scenes, position, screen)); };

    auto releasePointer = [&](int pointer, Vec2 position, bool mayClick) {
        auto found = pressed_.find(pointer);
        if (found == pressed_.end()) return;
        std::shared_ptr<Button> button = found->second.lock();
        pressed_.erase(found);
        if (!button || button->isDestroyed()) return;
        release(*button, mayClick && buttonAt(position) == button);
    };

    for (const PointerEvent& event : collectEvents(input)) {
        switch (event.action) {
            case PointerAction::Press: {
                releasePointer(event.pointer, event.position, false);  // a release we never heard of
                std::shared_ptr<Button> button = buttonAt(event.position);
                // A press on no button, or on one that is switched off, is swallowed.
                if (!button || !canBeClicked(*button)) break;
                pressed_[event.pointer] = button;
                press(*button);
                break;
            }
            case PointerAction::Release:
                releasePointer(event.pointer, event.position, true);
                break;
            case PointerAction::Cancel:
                releasePointer(event.pointer, event.position, false);
                break;
        }
    }
}

namespace {

constexpr std::pair<Key, FocusDirection> kArrows[] = {{Key::Left, FocusDirection::Left},
                                                      {Key::Right, FocusDirection::Right},
                                                      {Key::Up, FocusDirection::Up},
                                                      {Key::Down, FocusDirection::Down}};

// The topmost button a click can reach that lists `key`, or nullptr.
std::shared_ptr<Button> shortcutFor(Key key, const SceneManager& scenes, Vec2 screen) {
    const std::vector<GameObject*> order = widgetsInDrawOrder(scenes);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        auto button = (*it)->getComponentShared<Button>();
        if (!button || std::find(button->keys.begin(), button->keys.end(), key) == button->keys.end()) continue;
        if (canBeReached(scenes, *button, screen)) return button;
    }
    return nullptr;
}

}  // namespace

void UiInput::dispatchKeys(const Input& input, const SceneManager& scenes) {
    const Vec2 screen = input.screenSize();
    // Releases first: a key that went up and down again in one frame ends its old press.
    for (auto it = keyPressed_.begin(); it != keyPressed_.end();) {
        if (!input.keyUp(it->first) && input.key(it->first)) {
            ++it;
            continue;
        }
        std::shared_ptr<Button> button = it->second.lock();
        it = keyPressed_.erase(it);
        if (button && !button->isDestroyed()) release(*button, true);
    }
    // A focus whose button was hidden or covered goes now, not when it comes back.
    if (focus_.holdsButton()) focus_.current(scenes, screen);
    // The rest walks the scenes' buttons: only in a frame in which some key went down
    // (a run's scene holds thousands of objects, and nothing to press most frames).
    if (!input.anyKeyDown()) return;
    for (const auto& [key, direction] : kArrows)
        if (input.keyDown(key)) focus_.move(scenes, direction, screen);

    // Only keys some button may take: Enter, and the keys buttons list.
    std::vector<Key> pressedKeys;
    if (input.keyDown(Key::Return)) pressedKeys.push_back(Key::Return);
    for (const GameObject* object : scenes.liveObjectList()) {
        const auto* button = object->getComponent<Button>();
        if (!button) continue;
        for (const Key key : button->keys)
            if (key != Key::Return && input.keyDown(key) &&
                std::find(pressedKeys.begin(), pressedKeys.end(), key) == pressedKeys.end())
                pressedKeys.push_back(key);
    }
    for (const Key key : pressedKeys) {
        if (keyPressed_.count(key) != 0) continue;
        std::shared_ptr<Button> button = key == Key::Return ? focus_.current(scenes, screen) : nullptr;
        if (!button) button = shortcutFor(key, scenes, screen);
        if (!button || !canBeClicked(*button)) continue;
        keyPressed_[key] = button;
        press(*button);
    }
}

}  // namespace cf
