#pragma once
// The keyboard's and the controller's focus over the on-screen buttons. One button
// at a time carries Button::focused (drawn with a ring); a move goes to the nearest
// button in that direction, the first move to the button nearest the middle of the
// screen. A button keeps the focus only while a click at its centre would reach it
// (shown, switched on, not covered by a panel). The interface keeps one
// (UiInput::focus()): the keyboard's arrows and the controller (PlayerControls) move
// that one. The flag lives on the buttons, so a focus set elsewhere is found too.
#include <memory>

#include "platform/math.h"

namespace cf {

class Button;
class SceneManager;

enum class FocusDirection { Left, Right, Up, Down };

class UiFocus {
public:
    // The focused button, or nullptr; a focus that can no longer be reached is dropped.
    std::shared_ptr<Button> current(const SceneManager& scenes, Vec2 screenSize);
    void move(const SceneManager& scenes, FocusDirection direction, Vec2 screenSize);
    // Whether this focus holds a button it set or found (a cheap test: no scene walk).
    bool holdsButton() const { return !focus_.expired(); }

private:
    void set(const std::shared_ptr<Button>& button);

    std::weak_ptr<Button> focus_;  // the last focus this one saw
};

}  // namespace cf
