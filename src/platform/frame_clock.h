#pragma once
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
    // Game time not yet covered by a physics step (under one step after a frame).
    double pending() const { return accumulated_; }

private:
    float step_;
    float maxFrame_;
    double accumulated_ = 0.0;  // scaled game time not yet covered by physics steps
};

}  // namespace cf
