#pragma once
// The engine side of the player's input: the collector the backends (SDL's events,
// a test's script, a pilot, a replay) report raw events to between frames, and
// that turns them into each frame's Input snapshot (platform/input.h).
#include <functional>
#include <unordered_set>
#include <vector>

#include "platform/input.h"
#include "platform/math.h"

namespace cf {

// One raw event as a backend reported it to the collector: what a recording keeps
// and a replay feeds back. `code` is the key code or the finger id; `position`
// the pointer or finger position, or the screen size.
struct InputEvent {
    enum class Kind : unsigned char {
        KeyPressed,
        KeyReleased,
        PointerMoved,
        PointerPressed,
        PointerReleased,
        TouchBegan,
        TouchMoved,
        TouchEnded,
        TouchCanceled,
        ScreenSize,
        ReleaseAll,
        PixelsPerPoint,  // position.x the new ratio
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
    // Pixels per point (platform/input.h); a ratio that is not a positive finite
    // number is taken as 1.
    void setPixelsPerPoint(float ratio);
    float pixelsPerPoint() const { return pixelsPerPoint_; }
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
        bool began = false;  // began since the last frame
        bool ended = false;  // ended since the last frame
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
    float pixelsPerPoint_ = 1.0f;
    std::function<void(const InputEvent&)> listener_;

    void tell(InputEvent::Kind kind, int code = 0, Vec2 position = Vec2(0.0f)) {
        if (listener_) listener_(InputEvent{kind, code, position});
    }
};

}  // namespace cf
