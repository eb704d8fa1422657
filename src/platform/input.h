#pragma once
// What the player did this frame: a snapshot filled once at the start of every
// frame by the backend (SDL events, or the headless script), then read-only.
// Screen positions are window pixels with x growing right and y growing UP.
#include <unordered_set>
#include <vector>

#include "platform/math.h"

namespace cf {

// Key codes: letters and digits are their lower-case ASCII codes ('d' is 100).
enum class Key : int {
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Num0 = '0',
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    A = 'a',
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Up = 273,
    Down,
    Right,
    Left,
    F1 = 282,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    LeftShift = 304,
    LeftAlt = 308,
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
    bool anyKeyDown() const { return !down_.empty(); }         // some key went down this frame

    // The primary pointer (mouse left button, or the first finger on a touch screen).
    bool pointerHeld() const { return pointerHeld_; }
    bool pointerDown() const { return pointerDown_; }
    bool pointerUp() const { return pointerUp_; }
    // The pointer went up because the window lost focus: a release, never a click.
    bool pointerCanceled() const { return pointerCanceled_; }
    Vec2 pointerPosition() const { return pointerPosition_; }

    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }

    Vec2 screenSize() const { return screenSize_; }  // pixels of the drawn frame
    // Pixels per point: a point is a CSS pixel in a browser (the page's pixel ratio)
    // and a window coordinate on the desktop (1 on an ordinary screen). The interface
    // sizes its touch targets and text in points, as a finger and an eye see them.
    float pixelsPerPoint() const { return pixelsPerPoint_; }
    Vec2 screenSizeInPoints() const { return screenSize_ / pixelsPerPoint_; }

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
    float pixelsPerPoint_ = 1.0f;
};

}  // namespace cf
