#pragma once
// Turns SDL events into the engine's raw input and the window's actions:
//   keyboard   - SDL keycodes become cf::Key; key repeats are dropped; the player's
//                jump and colour keys reach the game as Space and C, and the
//                pause, screenshot and fullscreen keys are acted on (KeyBindings)
//   mouse      - the left button is the primary pointer
//   fingers    - touches, each SDL finger given the smallest free small id; the
//                finger with id 0 is also the primary pointer
//   controller - in play A holds jump (Space), X taps colour (C), Start asks to
//                pause; the d-pad or left stick moves a focus over the on-screen
//                buttons, and A then clicks the focused one instead of jumping
//   window     - focus lost releases everything and asks to pause
// Positions become drawable pixels with y up (the space of Input and of the
// renderer), also on HiDPI screens where SDL reports the mouse in window points.
// Apart from opening and closing controllers on hot-plug, it reads no SDL state,
// so tests feed it hand-made SDL_Event values.
#include <SDL2/SDL_events.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "engine/ui/input_collector.h"
#include "engine/ui/ui_focus.h"
#include "engine/ui/ui_input.h"
#include "platform/input.h"
#include "platform/math.h"
#include "platform/player_settings.h"

namespace cf {

class Button;
class SceneManager;

// What an event asks of the window or the loop, beyond input.
enum class WindowAction { None, Quit, ToggleFullscreen, Screenshot, ToggleFrameTimes };

// The key an SDL keycode stands for; nullopt for keys the game has no name for.
std::optional<Key> keyFromSdl(SDL_Keycode keycode);

struct ControllerNavigation {
    float stickDeadZone = 0.5f;       // fraction of full stick travel that counts as a push
    double firstRepeatSeconds = 0.4;  // a held direction moves again after this
    double repeatSeconds = 0.15;      // and then every this
};

class SdlInput {
public:
    // Both must outlive this object. The scenes are read for focus navigation only.
    SdlInput(InputCollector& input, const SceneManager& scenes, ControllerNavigation navigation = {});
    ~SdlInput();  // closes the controllers it opened
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Called on window focus loss and on a controller's Start; the app decides what
    // pausing means. May be empty.
    std::function<void()> onPauseRequest;

    // The window in SDL's window coordinates (points) and its drawable in pixels;
    // their ratio is the HiDPI scale of mouse positions. Default 1280 x 720 both.
    void setSizes(Vec2 windowSize, Vec2 drawableSize);

    WindowAction handle(const SDL_Event& event);

    // The player's keys, from the next key event on; keys the keyboard holds are
    // let go when the bindings change, so none stays down under its old meaning.
    void setKeyBindings(const KeyBindings& keys);

    // Once per frame, after that frame's events and before Engine::frame:
    // releases colour taps the previous frame reported, repeats held directions,
    // and drops the focus of a button that can no longer take it (hidden, switched
    // off, covered, destroyed). realSeconds: real time since the previous call.
    void update(double realSeconds);

    // The button that has the controller focus, or nullptr.
    Button* focusedButton() const;

private:
    enum class HeldA { Nothing, Jump, Click };
    struct Pad {
        SDL_GameController* handle = nullptr;  // nullptr for a pad heard of but not opened
        HeldA a = HeldA::Nothing;
        Vec2 click{0.0f};  // where A pressed the pointer
        Vec2 stick{0.0f};  // left stick, -1..1, y down as SDL reports it
        std::optional<FocusDirection> stickDirection;
    };
    struct Hold {
        FocusDirection direction;
        SDL_JoystickID pad;
        bool fromStick;
        double untilRepeat;  // seconds
    };
    struct Tap {
        Key key;
        bool reported;  // a frame has run since the press
    };

    std::optional<Key> gameKey(Key pressed) const;
    void keyDownFrom(Key key, int source);
    void keyUpFrom(Key key, int source);
    void focusLost();
    void controllerButton(SDL_JoystickID pad, Uint8 button, bool down);
    void controllerAxis(SDL_JoystickID pad, Uint8 axis, Sint16 value);
    void controllerRemoved(SDL_JoystickID pad);
    void releasePad(SDL_JoystickID pad, Pad& state);
    void startHold(FocusDirection direction, SDL_JoystickID pad, bool fromStick);
    Vec2 mouseToPixels(Sint32 x, Sint32 y) const;
    Vec2 fingerToPixels(float x, float y) const;
    void requestPause();

    InputCollector& input_;
    const SceneManager& scenes_;
    ControllerNavigation navigation_;
    Vec2 windowSize_{1280.0f, 720.0f};
    Vec2 drawableSize_{1280.0f, 720.0f};
    // Who holds each key: the keyboard and controllers may hold the same key, and
    // it goes up only when the last of them lets go.
    std::map<Key, std::set<int>> keyHolders_;
    KeyBindings keys_;
    std::vector<Tap> taps_;
    std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> fingers_;
    std::map<SDL_JoystickID, Pad> pads_;
    std::optional<Hold> hold_;
    mutable UiFocus focus_;  // shared with the keyboard's through the buttons
};

}  // namespace cf
