#pragma once
// Delivers this frame's pointer presses and releases (mouse and every touch, each
// its own pointer) to the UI of the live scenes: a press goes to the topmost
// active raycast-target widget under it and climbs to the nearest Button; a
// release goes to the button that pointer pressed (onRelease), and is a click when
// it happens over that same button while it is interactable.
#include <map>
#include <memory>

#include "platform/math.h"

namespace cf {

class Button;
class Input;
class SceneManager;
class GameObject;

class UiInput {
public:
    void dispatch(const Input& input, const SceneManager& scenes);
    // The topmost active raycast-target widget at a screen position, or nullptr.
    GameObject* hitTest(const SceneManager& scenes, Vec2 screenPosition, Vec2 screenSize) const;
    // The screen position of a widget's centre (for tests, the pilot and gamepad focus).
    static Vec2 screenCenterOf(const GameObject& widget, Vec2 screenSize);

private:
    std::map<int, std::weak_ptr<Button>> pressed_;  // pointer id (-1 mouse, finger id) -> button
};

}  // namespace cf
