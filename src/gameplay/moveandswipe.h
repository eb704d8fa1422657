#pragma once
// Turns a quick press-drag-release of the pointer or of a finger into a swipe
// event: right, left, up or down. What a swipe does is up to the listeners the
// scene binds; no game code listens.
#include <cstdint>

#include "platform/component.h"
#include "platform/event.h"
#include "platform/math.h"

namespace cf::game {

class moveandswipe : public Component {
public:
    float swipeThreshold = 50.0f;  // screen pixels a gesture must exceed along an axis
    float timeThreshold = 0.3f;    // seconds: the longest gesture that still counts
    Event OnSwipeLeft;
    Event OnSwipeRight;
    Event OnSwipeUp;
    Event OnSwipeDown;

    // Where the gesture being tracked started (window pixels, y up); read-only view
    // for tests and debug overlays.
    Vec2 gestureStart() const { return fingerUp; }

protected:
    void onFrame() override;

private:
    void CheckSwipe();

    // Timing uses the wall clock in 100 ns ticks, so a paused game (time scale 0)
    // still times gestures; 0 is the earliest representable time.
    Vec2 fingerDown{0.0f};  // latest position: at the press, then at the release
    std::int64_t fingerDownTime = 0;
    Vec2 fingerUp{0.0f};  // start of the gesture; catches up after each evaluation
    std::int64_t fingerUpTime = 0;
};

}  // namespace cf::game
