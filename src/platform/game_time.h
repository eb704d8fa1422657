#pragma once
// Game time. The frame time is the real frame time, clamped to maximumFrameTime,
// times the global time scale: at time scale 0 it is 0, physics does not step and
// game timers (delayed calls, waits, game-time tweens) stand still.
// Unscaled time runs on regardless and drives the real-time fades.

namespace cf {

class GameTime {
public:
    static constexpr float kPhysicsStep = 0.02f;  // seconds of game time per physics step
    // The longest real frame time a frame is given by default (a hitch beyond it is
    // clamped), seconds; setMaximumFrameTime changes it.
    static constexpr float kDefaultMaximumFrameTime = 1.0f / 3.0f;

    // The scaled frame time; inside physics-step hooks and contact calls, the physics step.
    float deltaTime() const { return inPhysicsStep_ ? kPhysicsStep : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float fixedDeltaTime() const { return kPhysicsStep; }
    double time() const { return time_; }                  // game seconds since start
    double unscaledTime() const { return unscaledTime_; }  // real seconds since start
    long frameCount() const { return frameCount_; }

    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }  // takes effect next frame

    float maximumFrameTime() const { return maximumFrameTime_; }
    void setMaximumFrameTime(float seconds) { maximumFrameTime_ = seconds; }

private:
    friend class Engine;
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    long frameCount_ = 0;
    float timeScale_ = 1.0f;
    float maximumFrameTime_ = kDefaultMaximumFrameTime;
    bool inPhysicsStep_ = false;
};

}  // namespace cf
