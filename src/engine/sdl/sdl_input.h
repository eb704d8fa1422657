#pragma once
// Turns SDL events into the engine's input events, and nothing more:
//   keyboard   - SDL keycodes become cf::Key; key repeats are dropped; Alt+Enter is
//                the window's; the keys go to PlayerControls, which maps them
//   mouse      - the left button is the primary pointer
//   fingers    - touches, each SDL finger given the smallest free small id; the
//                finger with id 0 is also the primary pointer
//   controller - opened on hot-plug; its buttons and left stick go to PlayerControls
//   window     - focus lost goes to PlayerControls; quit and close are reported
// Positions become drawable pixels with y up (the space of Input and of the
// renderer), also on HiDPI screens where SDL reports the mouse in window points.
// Apart from opening and closing controllers on hot-plug, it reads no SDL state,
// so tests feed it hand-made SDL_Event values.
#include <SDL2/SDL_events.h>

#include <functional>
#include <map>
#include <optional>
#include <utility>

#include "engine/ui/input_collector.h"
#include "engine/ui/player_controls.h"
#include "engine/ui/ui_focus.h"
#include "platform/input.h"
#include "platform/math.h"
#include "platform/player_settings.h"

namespace cf {

class Button;
class SceneManager;

// The key an SDL keycode stands for; nullopt for keys the game has no name for.
std::optional<Key> keyFromSdl(SDL_Keycode keycode);

class SdlInput {
public:
    // All three must outlive this object. `focus` is the interface's (UiInput::focus()),
    // which the controller moves over the scenes' buttons.
    SdlInput(InputCollector& input, const SceneManager& scenes, UiFocus& focus, ControllerNavigation navigation = {});
    ~SdlInput();  // closes the controllers it opened
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Called on window focus loss, on a controller's Start and on the pause key;
    // the app decides what pausing means. May be empty.
    std::function<void()> onPauseRequest;

    // The window in SDL's window coordinates (points) and its drawable in pixels;
    // their ratio is the HiDPI scale of mouse positions. Default 1280 x 720 both.
    void setSizes(Vec2 windowSize, Vec2 drawableSize);

    WindowAction handle(const SDL_Event& event);

    // PlayerControls::setKeyBindings.
    void setKeyBindings(const KeyBindings& keys) { controls_.setKeyBindings(keys); }

    // PlayerControls::update, once per frame after that frame's events.
    void update(double realSeconds) { controls_.update(realSeconds); }

    // The button that has the focus, or nullptr.
    Button* focusedButton() const { return controls_.focusedButton(); }

private:
    Vec2 mouseToPixels(Sint32 x, Sint32 y) const;
    Vec2 fingerToPixels(float x, float y) const;
    void controllerButton(SDL_JoystickID pad, Uint8 button, bool down);
    void controllerRemoved(SDL_JoystickID pad);

    InputCollector& input_;
    PlayerControls controls_;
    Vec2 windowSize_{1280.0f, 720.0f};
    Vec2 drawableSize_{1280.0f, 720.0f};
    std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> fingers_;
    std::map<SDL_JoystickID, SDL_GameController*> controllers_;  // the ones it opened
};

}  // namespace cf
