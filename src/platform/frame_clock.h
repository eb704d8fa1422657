#pragma once
#include <algorithm>
// Turns real frame times into a plan for one frame: the scaled frame time and how
// many fixed physics steps to run. Pure: the loop feeds it readings of its clock.
namespace cf {

struct FramePlan {
    float frameTime;          // scaled and clamped
    float unscaledFrameTime;  // clamped
    int physicsSteps;
};

class FrameClock {
public:
    FrameClock(float physicsStep, float maximumFrameTime) : step_(physicsStep), maxFrame_(maximumFrameTime) {}
    FramePlan advance(double realSeconds, float timeScale);
    void setMaximumFrameTime(float seconds) { maxFrame_ = seconds; }
    // How far the game's time stands into the next physics step, 0..1: the share of
    // the last step's motion a frame drawn now has yet to show.
    float pendingStepShare() const { return static_cast<float>(std::clamp(accumulated_ / step_, 0.0, 1.0)); }
    // Game time not yet covered by a physics step (under one step after a frame).
    double pending() const { return accumulated_; }

private:
    float step_;
    float maxFrame_;
    double accumulated_ = 0.0;  // scaled game time not yet covered by physics steps
};

}  // namespace cf
