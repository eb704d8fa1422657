#include "platform/frame_clock.h"

#include <algorithm>

namespace cf {

FramePlan FrameClock::advance(double realSeconds, float timeScale) {
    const double clamped = std::clamp(realSeconds, 0.0, static_cast<double>(maxFrame_));
    const double scaled = clamped * std::max(0.0f, timeScale);
    accumulated_ += scaled;
    // A tiny tolerance so frame times that add up to a step exactly (in decimal) step.
    constexpr double kTolerance = 1e-9;
    int steps = 0;
    while (accumulated_ + kTolerance >= step_) {
        accumulated_ -= step_;
        ++steps;
    }
    if (accumulated_ < 0.0) accumulated_ = 0.0;
    return FramePlan{static_cast<float>(scaled), static_cast<float>(clamped), steps};
}

}  // namespace cf
