#pragma once
// What the player's keys and controllers mean, from the device events a backend
// reports (it only names them: a key, a pad's button or stick):
//   keys       - the player's jump and colour keys reach the game as Space and C;
//                the pause, screenshot and fullscreen keys are acted on (KeyBindings)
//   controller - in play A holds jump (Space), X taps colour (C), Start asks to
//                pause; the d-pad or left stick moves the interface's focus over the
//                on-screen buttons, repeating while held, and A then clicks the
//                focused one instead of jumping
//   focus lost - everything held goes up and a pause is asked for
// A key held by several devices (the keyboard and two pads) goes up when the last
// of them lets go. The focus is the interface's own (UiInput::focus()), so the
// keyboard's arrows and the controller move one focus.
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "engine/ui/input_collector.h"
#include "engine/ui/ui_focus.h"
#include "platform/input.h"
#include "platform/math.h"
#include "platform/player_settings.h"

namespace cf {

class Button;
class SceneManager;

// What an event asks of the window or the loop, beyond input.
enum class WindowAction { None, Quit, ToggleFullscreen, Screenshot, ToggleFrameTimes };

struct ControllerNavigation {
    float stickDeadZone = 0.5f;       // fraction of full stick travel that counts as a push
    double firstRepeatSeconds = 0.4;  // a held direction moves again after this
    double repeatSeconds = 0.15;      // and then every this
};

enum class PadButton { A, X, Start, DpadLeft, DpadRight, DpadUp, DpadDown };
enum class PadAxis { LeftX, LeftY };

class PlayerControls {
public:
    // All three must outlive this object. The scenes are read for the focus only.
    PlayerControls(InputCollector& input, const SceneManager& scenes, UiFocus& focus,
                   ControllerNavigation navigation = {});

    // Called on focus loss and on a controller's Start or the pause key; the app
    // decides what pausing means. May be empty.
    std::function<void()> onPauseRequest;

    // The screen in drawable pixels, for the focus's geometry. Default 1280 x 720.
    void setScreenSize(Vec2 size) { screenSize_ = size; }

    // The player's keys, from the next key event on; keys the keyboard holds are
    // let go when the bindings change, so none stays down under its old meaning.
    void setKeyBindings(const KeyBindings& keys);

    // A key of the keyboard went down (repeats already dropped) or up.
    WindowAction keyDown(Key pressed);
    void keyUp(Key pressed);

    // A controller's events. `pad` is the device's id, never negative; `travel` is
    // -1..1 of full travel, y growing downwards.
    void padButton(int pad, PadButton button, bool down);
    void padAxis(int pad, PadAxis axis, float travel);
    void padRemoved(int pad);  // lets go of what it held

    void focusLost();

    // Once per frame, after that frame's events and before Engine::frame:
    // releases colour taps the previous frame reported, repeats held directions,
    // and drops the focus of a button that can no longer take it (hidden, switched
    // off, covered, destroyed). realSeconds: real time since the previous call.
    void update(double realSeconds);

    // The button that has the focus, or nullptr.
    Button* focusedButton() const;

private:
    enum class HeldA { Nothing, Jump, Click };
    struct Pad {
        HeldA a = HeldA::Nothing;
        Vec2 click{0.0f};  // where A pressed the pointer
        Vec2 stick{0.0f};  // left stick, -1..1, y down
        std::optional<FocusDirection> stickDirection;
    };
    struct Hold {
        FocusDirection direction;
        int pad;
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
    void releasePad(int padId, Pad& pad);
    void startHold(FocusDirection direction, int pad, bool fromStick);
    void requestPause();

    InputCollector& input_;
    const SceneManager& scenes_;
    UiFocus& focus_;
    ControllerNavigation navigation_;
    Vec2 screenSize_{1280.0f, 720.0f};
    // Who holds each key: the keyboard and controllers may hold the same key, and
    // it goes up only when the last of them lets go.
    std::map<Key, std::set<int>> keyHolders_;
    KeyBindings keys_;
    std::vector<Tap> taps_;
    std::map<int, Pad> pads_;
    std::optional<Hold> hold_;
};

}  // namespace cf
