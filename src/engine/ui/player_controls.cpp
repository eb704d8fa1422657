// The player's keys and controllers: remapping, held keys, focus moves and repeats.
#include "engine/ui/player_controls.h"

#include <cmath>

#include "engine/ui/ui_input.h"
#include "platform/game_object.h"
#include "platform/ui.h"

namespace cf {

namespace {

// Key holders other than controllers, whose ids are never negative.
constexpr int kKeyboard = -1;
constexpr int kControllerTap = -2;

}  // namespace

PlayerControls::PlayerControls(InputCollector& input, const SceneManager& scenes, UiFocus& focus,
                               ControllerNavigation navigation)
    : input_(input), scenes_(scenes), focus_(focus), navigation_(navigation) {}

void PlayerControls::requestPause() {
    if (onPauseRequest) onPauseRequest();
}

void PlayerControls::setKeyBindings(const KeyBindings& keys) {
    if (keys == keys_) return;
    keys_ = keys;
    std::vector<Key> held;
    for (const auto& [key, holders] : keyHolders_) {
        if (holders.count(kKeyboard) != 0) held.push_back(key);
    }
    for (const Key key : held) keyUpFrom(key, kKeyboard);
}

// The game reads Space for jump and C for colour: the player's keys stand in for
// them, and Space or C pressed while bound to nothing does nothing.
std::optional<Key> PlayerControls::gameKey(Key pressed) const {
    if (pressed == keys_.jump) return Key::Space;
    if (pressed == keys_.colour) return Key::C;
    if (pressed == Key::Space || pressed == Key::C) return std::nullopt;
    return pressed;
}

void PlayerControls::keyDownFrom(Key key, int source) {
    std::set<int>& holders = keyHolders_[key];
    if (holders.empty()) input_.keyPressed(key);
    holders.insert(source);
}

void PlayerControls::keyUpFrom(Key key, int source) {
    auto found = keyHolders_.find(key);
    if (found == keyHolders_.end() || found->second.erase(source) == 0) return;
    if (found->second.empty()) {
        keyHolders_.erase(found);
        input_.keyReleased(key);
    }
}

WindowAction PlayerControls::keyDown(Key pressed) {
    if (const auto key = gameKey(pressed)) keyDownFrom(*key, kKeyboard);
    if (pressed == keys_.fullscreen) return WindowAction::ToggleFullscreen;
    if (pressed == keys_.screenshot) return WindowAction::Screenshot;
    if (pressed == keys_.pause) requestPause();
    if (pressed == Key::F3) return WindowAction::ToggleFrameTimes;
    return WindowAction::None;
}

void PlayerControls::keyUp(Key pressed) {
    if (const auto key = gameKey(pressed)) keyUpFrom(*key, kKeyboard);
}

void PlayerControls::focusLost() {
    // Keys, the mouse and fingers that go up while another window has the focus
    // are never reported, so everything held goes up now.
    input_.releaseAll();
    keyHolders_.clear();
    taps_.clear();
    for (auto& [id, pad] : pads_) {
        pad.a = HeldA::Nothing;
        pad.stickDirection.reset();
    }
    hold_.reset();
    requestPause();
}

void PlayerControls::padButton(int padId, PadButton button, bool down) {
    Pad& pad = pads_[padId];
    switch (button) {
        case PadButton::A:
            if (down) {
                if (pad.a != HeldA::Nothing) return;
                if (const auto focused = focus_.current(scenes_, screenSize_)) {
                    pad.click = UiInput::screenCenterOf(focused->gameObject(), screenSize_);
                    pad.a = HeldA::Click;
                    input_.pointerPressed(pad.click);
                } else {
                    pad.a = HeldA::Jump;
                    keyDownFrom(Key::Space, padId);
                }
            } else {
                releasePad(padId, pad);
            }
            return;
        case PadButton::X:
            if (!down) return;
            // A tap: down now, up once a frame has reported it, however long X is held.
            keyDownFrom(Key::C, kControllerTap);
            taps_.push_back({Key::C, false});
            return;
        case PadButton::Start:
            if (down) requestPause();
            return;
        case PadButton::DpadLeft:
        case PadButton::DpadRight:
        case PadButton::DpadUp:
        case PadButton::DpadDown: {
            const FocusDirection direction = button == PadButton::DpadLeft    ? FocusDirection::Left
                                             : button == PadButton::DpadRight ? FocusDirection::Right
                                             : button == PadButton::DpadUp    ? FocusDirection::Up
                                                                              : FocusDirection::Down;
            if (down) {
                startHold(direction, padId, false);
            } else if (hold_ && !hold_->fromStick && hold_->pad == padId && hold_->direction == direction) {
                hold_.reset();
            }
            return;
        }
    }
}

// A's release ends whatever its press started: the jump, or the click's pointer.
void PlayerControls::releasePad(int padId, Pad& pad) {
    if (pad.a == HeldA::Jump) keyUpFrom(Key::Space, padId);
    if (pad.a == HeldA::Click) input_.pointerReleased(pad.click);
    pad.a = HeldA::Nothing;
}

void PlayerControls::padAxis(int padId, PadAxis axis, float travel) {
    Pad& pad = pads_[padId];
    (axis == PadAxis::LeftX ? pad.stick.x : pad.stick.y) = travel;

    // The axis pushed furthest names the direction, once past the dead zone.
    std::optional<FocusDirection> direction;
    const float dead = navigation_.stickDeadZone;
    if (std::abs(pad.stick.x) >= std::abs(pad.stick.y)) {
        if (pad.stick.x > dead) direction = FocusDirection::Right;
        if (pad.stick.x < -dead) direction = FocusDirection::Left;
    } else {
        if (pad.stick.y > dead) direction = FocusDirection::Down;  // the stick's y grows downwards
        if (pad.stick.y < -dead) direction = FocusDirection::Up;
    }
    if (direction == pad.stickDirection) return;
    pad.stickDirection = direction;
    if (direction)
        startHold(*direction, padId, true);
    else if (hold_ && hold_->fromStick && hold_->pad == padId)
        hold_.reset();
}

void PlayerControls::padRemoved(int padId) {
    auto found = pads_.find(padId);
    if (found == pads_.end()) return;
    releasePad(padId, found->second);
    if (hold_ && hold_->pad == padId) hold_.reset();
    pads_.erase(found);
}

void PlayerControls::startHold(FocusDirection direction, int pad, bool fromStick) {
    focus_.move(scenes_, direction, screenSize_);
    hold_ = Hold{direction, pad, fromStick, navigation_.firstRepeatSeconds};
}

void PlayerControls::update(double realSeconds) {
    for (auto it = taps_.begin(); it != taps_.end();) {
        if (it->reported) {
            keyUpFrom(it->key, kControllerTap);
            it = taps_.erase(it);
        } else {
            it->reported = true;  // the coming frame reports it
            ++it;
        }
    }
    if (hold_) {
        hold_->untilRepeat -= realSeconds;
        if (hold_->untilRepeat <= 0.0) {
            // One move per frame at most: a hitch does not fling the focus far.
            hold_->untilRepeat = navigation_.repeatSeconds;
            focus_.move(scenes_, hold_->direction, screenSize_);
        }
    }
    focus_.current(scenes_, screenSize_);  // drops a focus that can no longer be clicked
}

Button* PlayerControls::focusedButton() const {
    const auto focused = focus_.current(scenes_, screenSize_);
    return focused ? focused.get() : nullptr;
}

}  // namespace cf
