#pragma once
// Delivers this frame's pointer presses and releases (mouse and every touch, each
// its own pointer) and keys to the UI of the live scenes:
//   pointers - a press goes to the topmost active raycast-target widget under it and
//              climbs to the nearest Button; a release goes to the button that
//              pointer pressed (onRelease), and is a click when it happens over that
//              same button while it is interactable
//   keys     - the arrow keys move the focus (ui_focus.h); Enter presses the focused
//              button, or else the topmost reachable button that lists Enter in its
//              keys; any other key presses the topmost reachable button listing it.
//              A key's press and release raise the same events as a pointer's, the
//              release clicking while the button can still be clicked.
#include <map>
#include <memory>

#include "engine/ui/ui_focus.h"
#include "platform/input.h"
#include "platform/math.h"

namespace cf {

class Button;
class SceneManager;
class GameObject;

class UiInput {
public:
    void dispatch(const Input& input, const SceneManager& scenes);
    // The topmost active raycast-target widget at a screen position, or nullptr.
    GameObject* hitTest(const SceneManager& scenes, Vec2 screenPosition, Vec2 screenSize) const;
    // The screen position of a widget's centre (for tests, the pilot and gamepad focus).
    static Vec2 screenCenterOf(const GameObject& widget, Vec2 screenSize);
    // The one focus over the scenes' buttons: the arrow keys move it here, and the
    // controller through PlayerControls.
    UiFocus& focus() { return focus_; }

private:
    void dispatchPointers(const Input& input, const SceneManager& scenes);
    void dispatchKeys(const Input& input, const SceneManager& scenes);
    static void press(Button& button);
    static void release(Button& button, bool mayClick);

    std::map<int, std::weak_ptr<Button>> pressed_;     // pointer id (-1 mouse, finger id) -> button
    std::map<Key, std::weak_ptr<Button>> keyPressed_;  // key -> the button its press went to
    UiFocus focus_;
};

}  // namespace cf
