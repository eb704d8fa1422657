// Swipe detection from the pointer and the touches, timed by the wall clock.
#include "gameplay/moveandswipe.h"

#include <cmath>

#include "platform/clock.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/runtime.h"

namespace cf::game {

void moveandswipe::onFrame() {
    const Input& input = runtime().input();
    const WallClock& clock = runtime().clock();

    // Down and up are checked independently: a click inside one frame is both, and
    // then measures no movement.
    if (input.pointerDown()) {
        fingerDown = input.pointerPosition();
        fingerUp = input.pointerPosition();
        fingerDownTime = clock.nowTicks();
    }
    if (input.pointerUp()) {
        fingerDown = input.pointerPosition();
        fingerUpTime = clock.nowTicks();
        CheckSwipe();
    }

    for (const Touch& touch : input.touches()) {
        if (touch.phase == TouchPhase::Began) {
            fingerDown = touch.position;
            fingerUp = touch.position;
            fingerDownTime = clock.nowTicks();
        }
        if (touch.phase == TouchPhase::Ended) {
            fingerDown = touch.position;
            fingerUpTime = clock.nowTicks();
            CheckSwipe();
        }
    }
}

void moveandswipe::CheckSwipe() {
    const float duration =
        static_cast<float>(static_cast<double>(fingerUpTime - fingerDownTime) / static_cast<double>(kTicksPerSecond));
    // A slow drag is no swipe; the start stays, so only a new press starts over.
    if (timeThreshold < duration) return;

    const float dx = fingerDown.x - fingerUp.x;
    if (std::abs(dx) > swipeThreshold) {
        if (dx > 0.0f) {
            OnSwipeRight.raise();
            runtime().log().write("right");
        } else if (dx < 0.0f) {
            OnSwipeLeft.raise();
            runtime().log().write("left");
        }
    }
    // No dominant axis: a long diagonal is a horizontal and a vertical swipe.
    const float dy = fingerDown.y - fingerUp.y;
    if (std::abs(dy) > swipeThreshold) {
        if (dy > 0.0f) {
            OnSwipeUp.raise();
            runtime().log().write("up");
        } else if (dy < 0.0f) {
            OnSwipeDown.raise();
            runtime().log().write("down");
        }
    }
    // The same release reported twice (pointer and touch) then measures nothing.
    fingerUp = fingerDown;
}

}  // namespace cf::game
