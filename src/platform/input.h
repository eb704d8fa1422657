#pragma once
// What the player did this frame: a snapshot filled once at the start of every
// frame by the backend (SDL events, or the headless script), then read-only.
// Screen positions are window pixels with x growing right and y growing UP.
#include <functional>
#include <unordered_set>
#include <vector>

#include "platform/math.h"

namespace cf {

// Key codes: letters and digits are their lower-case ASCII codes ('d' is 100).
enum class Key : int {
    Backspace = 8, Tab = 9, Return = 13, Escape = 27, Space = 32,
    Num0 = '0', Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    A = 'a', B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Up = 273, Down, Right, Left,
    F1 = 282, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    LeftShift = 304, LeftAlt = 308,
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId;
    Vec2 position;
    Vec2 deltaPosition;  // movement since the previous frame
    TouchPhase phase;
};

class Input {
public:
    bool key(Key k) const { return held_.count(k) != 0; }
    bool keyDown(Key k) const { return down_.count(k) != 0; }  // went down this frame
    bool keyUp(Key k) const { return up_.count(k) != 0; }      // was released this frame

    // The primary pointer (mouse left button, or the first finger on a touch screen).
    bool pointerHeld() const { return pointerHeld_; }
    bool pointerDown() const { return pointerDown_; }
    bool pointerUp() const { return pointerUp_; }
    // The pointer went up because the window lost focus: a release, never a click.
    bool pointerCanceled() const { return pointerCanceled_; }
    Vec2 pointerPosition() const { return pointerPosition_; }

    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }

    Vec2 screenSize() const { return screenSize_; }

private:
    friend class InputCollector;
    struct KeyHash {
        std::size_t operator()(Key k) const { return static_cast<std::size_t>(k); }
    };
    std::unordered_set<Key, KeyHash> held_, down_, up_;
    bool pointerHeld_ = false, pointerDown_ = false, pointerUp_ = false, pointerCanceled_ = false;
    Vec2 pointerPosition_{0.0f};
    std::vector<Touch> touches_;
    Vec2 screenSize_{1280.0f, 720.0f};
};

// One raw event as a backend reported it to the collector: what a recording keeps
// and a replay feeds back. `code` is the key code or the finger id; `position`
// the pointer or finger position, or the screen size.
struct InputEvent {
    enum class Kind : unsigned char {
        KeyPressed, KeyReleased, PointerMoved, PointerPressed, PointerReleased,
        TouchBegan, TouchMoved, TouchEnded, TouchCanceled, ScreenSize, ReleaseAll,
    };
    Kind kind = Kind::ReleaseAll;
    int code = 0;
    Vec2 position{0.0f};
    bool operator==(const InputEvent&) const = default;
};

// Gathers raw events between frames and turns them into the next snapshot:
// phases of touches (a touch that did not move is Stationary; one that began and
// ended between two frames is Began in one frame and Ended in the next), movement
// since the previous frame, keys and pointer that went down or up.
class InputCollector {
public:
    void keyPressed(Key k);
    void keyReleased(Key k);
    void pointerMoved(Vec2 position);
    void pointerPressed(Vec2 position);
    void pointerReleased(Vec2 position);
    void touchBegan(int fingerId, Vec2 position);
    void touchMoved(int fingerId, Vec2 position);
    void touchEnded(int fingerId, Vec2 position, bool canceled = false);
    void setScreenSize(Vec2 size);
    Vec2 screenSize() const { return screenSize_; }  // as last set
    void releaseAll();  // focus lost: everything held goes up
    // The same as the call the event stands for.
    void apply(const InputEvent& event);
    // Told of every raw event above as it arrives (a recorder); empty: nobody.
    void setEventListener(std::function<void(const InputEvent&)> listener) { listener_ = std::move(listener); }

    // Builds the snapshot of the frame that starts now.
    const Input& beginFrame();
    const Input& current() const { return snapshot_; }

private:
    struct RawTouch {
        int fingerId;
        Vec2 position;
        Vec2 positionAtLastFrame;
        bool began = false;     // began since the last frame
        bool ended = false;     // ended since the last frame
        bool canceled = false;
        bool reported = false;  // has been in a snapshot
    };
    Input snapshot_;
    std::unordered_set<Key, Input::KeyHash> held_, pressedSince_, releasedSince_;
    bool pointerHeld_ = false, pointerPressedSince_ = false, pointerReleasedSince_ = false;
    bool pointerCanceledSince_ = false;
    Vec2 pointerPosition_{0.0f};
    std::vector<RawTouch> touches_;
    Vec2 screenSize_{1280.0f, 720.0f};
    std::function<void(const InputEvent&)> listener_;

    void tell(InputEvent::Kind kind, int code = 0, Vec2 position = Vec2(0.0f)) {
        if (listener_) listener_(InputEvent{kind, code, position});
    }
};

}  // namespace cf
