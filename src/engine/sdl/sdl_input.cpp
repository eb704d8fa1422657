// SDL events to raw engine input; the controller drives the UI focus.
#include "engine/sdl/sdl_input.h"
#include "engine/ui/input_collector.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/game_object.h"
#include "platform/scene_manager.h"
#include "platform/ui.h"

namespace cf {

namespace {

// Key holders other than controllers, whose instance ids are never negative.
constexpr int kKeyboard = -1;
constexpr int kControllerTap = -2;

constexpr float kStickFullTravel = 32767.0f;

}  // namespace

std::optional<Key> keyFromSdl(SDL_Keycode keycode) {
    // SDL's keycodes for printable keys are their lower-case ASCII codes, as ours.
    if ((keycode >= SDLK_a && keycode <= SDLK_z) || (keycode >= SDLK_0 && keycode <= SDLK_9))
        return static_cast<Key>(keycode);
    if (keycode >= SDLK_F1 && keycode <= SDLK_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (keycode - SDLK_F1));
    switch (keycode) {
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Return;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_LSHIFT:
            return Key::LeftShift;
        case SDLK_LALT:
            return Key::LeftAlt;
        default:
            return std::nullopt;
    }
}

SdlInput::SdlInput(InputCollector& input, const SceneManager& scenes, ControllerNavigation navigation)
    : input_(input), scenes_(scenes), navigation_(navigation) {}

SdlInput::~SdlInput() {
    for (auto& [id, pad] : pads_)
        if (pad.handle) SDL_GameControllerClose(pad.handle);
}

void SdlInput::setSizes(Vec2 windowSize, Vec2 drawableSize) {
    windowSize_ = windowSize;
    drawableSize_ = drawableSize;
}

Vec2 SdlInput::mouseToPixels(Sint32 x, Sint32 y) const {
    // A minimised window may report zero sizes; then points are taken as pixels.
    const Vec2 scale = (windowSize_.x > 0.0f && windowSize_.y > 0.0f) ? drawableSize_ / windowSize_ : Vec2{1.0f};
    return {static_cast<float>(x) * scale.x, drawableSize_.y - static_cast<float>(y) * scale.y};
}

Vec2 SdlInput::fingerToPixels(float x, float y) const { return {x * drawableSize_.x, (1.0f - y) * drawableSize_.y}; }

void SdlInput::requestPause() {
    if (onPauseRequest) onPauseRequest();
}

void SdlInput::setKeyBindings(const KeyBindings& keys) {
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
std::optional<Key> SdlInput::gameKey(Key pressed) const {
    if (pressed == keys_.jump) return Key::Space;
    if (pressed == keys_.colour) return Key::C;
    if (pressed == Key::Space || pressed == Key::C) return std::nullopt;
    return pressed;
}

void SdlInput::keyDownFrom(Key key, int source) {
    std::set<int>& holders = keyHolders_[key];
    if (holders.empty()) input_.keyPressed(key);
    holders.insert(source);
}

void SdlInput::keyUpFrom(Key key, int source) {
    auto found = keyHolders_.find(key);
    if (found == keyHolders_.end() || found->second.erase(source) == 0) return;
    if (found->second.empty()) {
        keyHolders_.erase(found);
        input_.keyReleased(key);
    }
}

WindowAction SdlInput::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            return WindowAction::Quit;

        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) focusLost();
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) return WindowAction::Quit;
            return WindowAction::None;

        case SDL_KEYDOWN: {
            if (event.key.repeat != 0) return WindowAction::None;
            const SDL_Keycode code = event.key.keysym.sym;
            // Alt+Enter is the window's; the game never sees that Return.
            if ((code == SDLK_RETURN || code == SDLK_KP_ENTER) && (event.key.keysym.mod & KMOD_ALT) != 0)
                return WindowAction::ToggleFullscreen;
            const auto pressed = keyFromSdl(code);
            if (!pressed) return WindowAction::None;
            if (const auto key = gameKey(*pressed)) keyDownFrom(*key, kKeyboard);
            if (*pressed == keys_.fullscreen) return WindowAction::ToggleFullscreen;
            if (*pressed == keys_.screenshot) return WindowAction::Screenshot;
            if (*pressed == keys_.pause) requestPause();
            if (*pressed == Key::F3) return WindowAction::ToggleFrameTimes;
            return WindowAction::None;
        }
        case SDL_KEYUP:
            if (const auto pressed = keyFromSdl(event.key.keysym.sym)) {
                if (const auto key = gameKey(*pressed)) keyUpFrom(*key, kKeyboard);
            }
            return WindowAction::None;

        // A finger also makes SDL report a mouse; the finger events speak for it.
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID)
                input_.pointerMoved(mouseToPixels(event.motion.x, event.motion.y));
            return WindowAction::None;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const SDL_MouseButtonEvent& button = event.button;
            if (button.which == SDL_TOUCH_MOUSEID || button.button != SDL_BUTTON_LEFT) return WindowAction::None;
            const Vec2 at = mouseToPixels(button.x, button.y);
            if (event.type == SDL_MOUSEBUTTONDOWN)
                input_.pointerPressed(at);
            else
                input_.pointerReleased(at);
            return WindowAction::None;
        }

        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const SDL_TouchFingerEvent& finger = event.tfinger;
            if (finger.touchId == SDL_MOUSE_TOUCHID) return WindowAction::None;  // a mouse dressed as a finger
            const auto key = std::make_pair(finger.touchId, finger.fingerId);
            const Vec2 at = fingerToPixels(finger.x, finger.y);
            auto found = fingers_.find(key);
            if (event.type == SDL_FINGERDOWN) {
                if (found == fingers_.end()) {
                    int id = 0;  // the smallest id no finger down now has
                    std::set<int> used;
                    for (const auto& entry : fingers_) used.insert(entry.second);
                    while (used.count(id) != 0) ++id;
                    found = fingers_.emplace(key, id).first;
                }
                input_.touchBegan(found->second, at);
                if (found->second == 0) input_.pointerPressed(at);
            } else if (found != fingers_.end()) {
                // The first finger is also the primary pointer, as on a phone; the UI
                // leaves a pointer press to the touches while fingers are down.
                const bool primary = found->second == 0;
                if (event.type == SDL_FINGERMOTION) {
                    input_.touchMoved(found->second, at);
                    if (primary) input_.pointerMoved(at);
                } else {
                    input_.touchEnded(found->second, at);
                    if (primary) input_.pointerReleased(at);
                    fingers_.erase(found);
                }
            }
            return WindowAction::None;
        }

        case SDL_CONTROLLERDEVICEADDED: {
            // For an added device `which` is a device index; later events name the
            // controller by its instance id.
            SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which);
            if (!controller) return WindowAction::None;
            const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
            Pad& pad = pads_[id];
            if (pad.handle)
                SDL_GameControllerClose(controller);  // SDL reported one already open
            else
                pad.handle = controller;
            return WindowAction::None;
        }
        case SDL_CONTROLLERDEVICEREMOVED:
            controllerRemoved(event.cdevice.which);
            return WindowAction::None;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            controllerButton(event.cbutton.which, event.cbutton.button, event.type == SDL_CONTROLLERBUTTONDOWN);
            return WindowAction::None;
        case SDL_CONTROLLERAXISMOTION:
            controllerAxis(event.caxis.which, event.caxis.axis, event.caxis.value);
            return WindowAction::None;

        default:
            return WindowAction::None;
    }
}

void SdlInput::focusLost() {
    // Keys, the mouse and fingers that go up while another window has the focus
    // are never reported to us, so everything held goes up now.
    input_.releaseAll();
    keyHolders_.clear();
    taps_.clear();
    fingers_.clear();
    for (auto& [id, pad] : pads_) {
        pad.a = HeldA::Nothing;
        pad.stickDirection.reset();
    }
    hold_.reset();
    requestPause();
}

void SdlInput::controllerButton(SDL_JoystickID padId, Uint8 button, bool down) {
    Pad& pad = pads_[padId];
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            if (down) {
                if (pad.a != HeldA::Nothing) return;
                if (const auto focused = focus_.current(scenes_, drawableSize_)) {
                    pad.click = UiInput::screenCenterOf(focused->gameObject(), drawableSize_);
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
        case SDL_CONTROLLER_BUTTON_X:
            if (!down) return;
            // A tap: down now, up once a frame has reported it, however long X is held.
            keyDownFrom(Key::C, kControllerTap);
            taps_.push_back({Key::C, false});
            return;
        case SDL_CONTROLLER_BUTTON_START:
            if (down) requestPause();
            return;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: {
            const FocusDirection direction = button == SDL_CONTROLLER_BUTTON_DPAD_LEFT    ? FocusDirection::Left
                                             : button == SDL_CONTROLLER_BUTTON_DPAD_RIGHT ? FocusDirection::Right
                                             : button == SDL_CONTROLLER_BUTTON_DPAD_UP    ? FocusDirection::Up
                                                                                          : FocusDirection::Down;
            if (down) {
                startHold(direction, padId, false);
            } else if (hold_ && !hold_->fromStick && hold_->pad == padId && hold_->direction == direction) {
                hold_.reset();
            }
            return;
        }
        default:
            return;
    }
}

// A's release ends whatever its press started: the jump, or the click's pointer.
void SdlInput::releasePad(SDL_JoystickID padId, Pad& pad) {
    if (pad.a == HeldA::Jump) keyUpFrom(Key::Space, padId);
    if (pad.a == HeldA::Click) input_.pointerReleased(pad.click);
    pad.a = HeldA::Nothing;
}

void SdlInput::controllerAxis(SDL_JoystickID padId, Uint8 axis, Sint16 value) {
    if (axis != SDL_CONTROLLER_AXIS_LEFTX && axis != SDL_CONTROLLER_AXIS_LEFTY) return;
    Pad& pad = pads_[padId];
    const float travel = std::max(-1.0f, static_cast<float>(value) / kStickFullTravel);
    (axis == SDL_CONTROLLER_AXIS_LEFTX ? pad.stick.x : pad.stick.y) = travel;

    // The axis pushed furthest names the direction, once past the dead zone.
    std::optional<FocusDirection> direction;
    const float dead = navigation_.stickDeadZone;
    if (std::abs(pad.stick.x) >= std::abs(pad.stick.y)) {
        if (pad.stick.x > dead) direction = FocusDirection::Right;
        if (pad.stick.x < -dead) direction = FocusDirection::Left;
    } else {
        if (pad.stick.y > dead) direction = FocusDirection::Down;  // SDL's stick y grows downwards
        if (pad.stick.y < -dead) direction = FocusDirection::Up;
    }
    if (direction == pad.stickDirection) return;
    pad.stickDirection = direction;
    if (direction)
        startHold(*direction, padId, true);
    else if (hold_ && hold_->fromStick && hold_->pad == padId)
        hold_.reset();
}

void SdlInput::controllerRemoved(SDL_JoystickID padId) {
    auto found = pads_.find(padId);
    if (found == pads_.end()) return;
    releasePad(padId, found->second);
    if (hold_ && hold_->pad == padId) hold_.reset();
    if (found->second.handle) SDL_GameControllerClose(found->second.handle);
    pads_.erase(found);
}

void SdlInput::startHold(FocusDirection direction, SDL_JoystickID pad, bool fromStick) {
    focus_.move(scenes_, direction, drawableSize_);
    hold_ = Hold{direction, pad, fromStick, navigation_.firstRepeatSeconds};
}

void SdlInput::update(double realSeconds) {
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
            focus_.move(scenes_, hold_->direction, drawableSize_);
        }
    }
    focus_.current(scenes_, drawableSize_);  // drops a focus that can no longer be clicked
}

Button* SdlInput::focusedButton() const {
    const auto focused = focus_.current(scenes_, drawableSize_);
    return focused ? focused.get() : nullptr;
}

}  // namespace cf
