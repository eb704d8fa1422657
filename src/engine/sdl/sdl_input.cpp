// SDL events to the engine's input events.
#include "engine/sdl/sdl_input.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <set>

namespace cf {

namespace {

// Takes one SDL event at a time in handle(), which converts its codes and positions and passes
// them on: mouse and fingers straight to the InputCollector, keys, pads and focus loss to
// PlayerControls. Two maps carry state from event to event: one gives each finger that is down its
// touch id, the other finds the opened controller for a joystick instance id. Positions are worked
// out from the sizes last given to setSizes, so a resize has to arrive there before the pointer
// events that follow it.
constexpr float kStickFullTravel = 32767.0f;

}  // namespace

// A keycode without a case, the right Shift and right Alt among them, gives nullopt, and handle()
// then drops both its press and its release. The cast for letters and digits holds only while Key
// keeps their ASCII values: SDLK_a is 97 and becomes Key 97.
std::optional<Key> keyFromSdl(SDL_Keycode keycode) {
    // SDL's keycodes for printable keys are their lower-case ASCII codes, as ours.
    if ((keycode >= SDLK_a && keycode <= SDLK_z) || (keycode >= SDLK_0 && keycode <= SDLK_9))
        return static_cast<Key>(keycode);
    // SDL numbers F1 to F12 in one run, so the distance from F1 carries over: SDLK_F5 is 4 past
    // SDLK_F1 and becomes Key::F1 + 4. Key must keep its own twelve in the same unbroken order.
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

SdlInput::SdlInput(InputCollector& input, const SceneManager& scenes, UiFocus& focus, ControllerNavigation navigation)
    : input_(input), controls_(input, scenes, focus, navigation) {
    // onPauseRequest is looked up at each call, so the app may set or replace it after
    // construction. The lambda holds `this`, so the object must stay where it was built; the
    // deleted copy operations rule out moves as well.
    controls_.onPauseRequest = [this] {
        if (onPauseRequest) onPauseRequest();
    };
}

SdlInput::~SdlInput() {
    // The handles belong to SDL's game-controller subsystem, so this object has to go before that
    // subsystem is stopped.
    for (auto& [id, controller] : controllers_) SDL_GameControllerClose(controller);
}

void SdlInput::setSizes(Vec2 windowSize, Vec2 drawableSize) {
    windowSize_ = windowSize;
    drawableSize_ = drawableSize;
    controls_.setScreenSize(drawableSize);
}

// SDL counts y from the top, hence the subtraction. With a 1280 x 720 window and a 2560 x 1440
// drawable the scale is 2, and the mouse at (100, 50) becomes (200, 1340).
Vec2 SdlInput::mouseToPixels(Sint32 x, Sint32 y) const {
    // A minimised window may report zero sizes; then points are taken as pixels.
    const Vec2 scale = (windowSize_.x > 0.0f && windowSize_.y > 0.0f) ? drawableSize_ / windowSize_ : Vec2{1.0f};
    return {static_cast<float>(x) * scale.x, drawableSize_.y - static_cast<float>(y) * scale.y};
}

// SDL gives finger positions as fractions of the window, so the window size plays no part: (0.25,
// 0.25) on a 1280 x 720 drawable is (320, 540).
Vec2 SdlInput::fingerToPixels(float x, float y) const { return {x * drawableSize_.x, (1.0f - y) * drawableSize_.y}; }

WindowAction SdlInput::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            return WindowAction::Quit;

        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Motion and release events of the forgotten fingers are ignored from here on, and
                // the next finger down starts again at id 0.
                fingers_.clear();
                controls_.focusLost();
            }
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) return WindowAction::Quit;
            return WindowAction::None;

        case SDL_KEYDOWN: {
            // Tested before Alt+Enter, so holding that combination down toggles fullscreen once
            // and not at every repeat.
            if (event.key.repeat != 0) return WindowAction::None;
            const SDL_Keycode code = event.key.keysym.sym;
            // Alt+Enter is the window's; the game never sees that Return.
            if ((code == SDLK_RETURN || code == SDLK_KP_ENTER) && (event.key.keysym.mod & KMOD_ALT) != 0)
                return WindowAction::ToggleFullscreen;
            const auto pressed = keyFromSdl(code);
            // PlayerControls may answer a key with a window action of its own, which goes back to
            // the caller.
            return pressed ? controls_.keyDown(*pressed) : WindowAction::None;
        }
        case SDL_KEYUP:
            if (const auto pressed = keyFromSdl(event.key.keysym.sym)) controls_.keyUp(*pressed);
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
            // Two touch devices may use the same finger id, so only the pair names a finger.
            const auto key = std::make_pair(finger.touchId, finger.fingerId);
            const Vec2 at = fingerToPixels(finger.x, finger.y);
            auto found = fingers_.find(key);
            if (event.type == SDL_FINGERDOWN) {
                // A second press of a finger already known keeps the id it has.
                if (found == fingers_.end()) {
                    int id = 0;  // the smallest id no finger down now has
                    std::set<int> used;
                    // With ids 0 and 2 down the next finger gets 1. Once 0 lifts, the next new
                    // finger takes 0 and becomes the primary pointer, even if others are still
                    // down.
                    for (const auto& entry : fingers_) used.insert(entry.second);
                    while (used.count(id) != 0) ++id;
                    found = fingers_.emplace(key, id).first;
                }
                // The touch call comes before its pointer twin here and in the two cases below, so
                // the collector has heard of the touch by the time the pointer call arrives.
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
                    // Erased last, as the calls above still read the id through `found`. This
                    // frees the id for the next finger.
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
            // SDL counts how often a controller is opened, and opening it again returns the same
            // handle. When the id is already in the map, closing gives back only the extra count
            // and the stored handle stays valid.
            if (!controllers_.emplace(id, controller).second)
                SDL_GameControllerClose(controller);  // SDL reported one already open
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
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
                // SDL's axis runs from -32768 to 32767, so full travel to the left would come out
                // just below -1 without the clamp; 16384 gives about 0.5. No dead zone is applied
                // here, and y keeps SDL's sign, positive downwards.
                const float travel = std::max(-1.0f, static_cast<float>(event.caxis.value) / kStickFullTravel);
                controls_.padAxis(event.caxis.which,
                                  event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX ? PadAxis::LeftX : PadAxis::LeftY,
                                  travel);
            }
            return WindowAction::None;

        default:
            return WindowAction::None;
    }
}

// Buttons without a case return early, so `named` is always set where it is dereferenced.
void SdlInput::controllerButton(SDL_JoystickID pad, Uint8 button, bool down) {
    std::optional<PadButton> named;
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            named = PadButton::A;
            break;
        case SDL_CONTROLLER_BUTTON_X:
            named = PadButton::X;
            break;
        case SDL_CONTROLLER_BUTTON_START:
            named = PadButton::Start;
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            named = PadButton::DpadLeft;
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            named = PadButton::DpadRight;
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            named = PadButton::DpadUp;
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            named = PadButton::DpadDown;
            break;
        default:
            return;
    }
    controls_.padButton(pad, *named, down);
}

void SdlInput::controllerRemoved(SDL_JoystickID pad) {
    // PlayerControls is told first, and also for a pad that has no handle in the map.
    controls_.padRemoved(pad);
    auto found = controllers_.find(pad);
    if (found == controllers_.end()) return;
    SDL_GameControllerClose(found->second);
    controllers_.erase(found);
}

}  // namespace cf
