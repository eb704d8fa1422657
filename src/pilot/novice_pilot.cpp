// The novice's timing on top of the exact pilot's reading of the track.
#include "pilot/novice_pilot.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace cf::pilot {

namespace {

constexpr float kSameKey = 0.5f;  // m: plans for places closer than this are for the same thing

}  // namespace

NovicePilot::NovicePilot(FlightFeel feel, NoviceSkill skill, std::uint64_t seed)
    : feel_(feel), skill_(skill), random_(seed) {}

// Drawn from the generator's bits alone, so a seed flies the same on every library.
double NovicePilot::uniform(double low, double high) {
    // The shift leaves 53 bits, as many as a double holds exactly, so unit lies in [0, 1).
    const double unit = static_cast<double>(random_() >> 11) * 0x1.0p-53;
    return low + (high - low) * unit;
}

// The Box-Muller transform: two uniform draws make one normal value. Flipping the first draw to
// (0, 1] keeps the logarithm finite.
double NovicePilot::normal(double mean, double deviation) {
    const double u1 = 1.0 - uniform(0.0, 1.0);  // in (0, 1]
    const double u2 = uniform(0.0, 1.0);
    return mean + deviation * std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * std::numbers::pi * u2);
}

double NovicePilot::reaction() {
    return std::max<double>(skill_.reactionFloor, normal(skill_.reactionMean, skill_.reactionJitter));
}

// Takes the later of two times: a reaction after the last new touch, and the aimed moment before
// the nose arrives. With a touch at 10.0 and a reaction of 0.3 the first is 10.3; at 10.1, 6 m
// away at 12 m/s with an aim of 0.2, the second is 10.4, which wins. A late draw is added on top.
void NovicePilot::planSwitch(const SeenBox& next, const ShipView& ship) {
    const double untilNose = (next.zMin - noseOf(ship)) / forward_.speed;
    double at = std::max(lastTouchTime_ + reaction(), now_ + untilNose - normal(skill_.switchAim, skill_.switchJitter));
    if (uniform(0.0, 1.0) < skill_.lateSwitchChance) at += uniform(skill_.lateByMin, skill_.lateByMax);
    switch_ = Planned{next.zMin, at, false};
}

bool NovicePilot::jumpControls(const TrackView& track, const ShipView& ship, bool moving, bool onGround) {
    if (jumping_) {
        ++heldFrames_;
        if (ship.velocity.y > 1.0f) leftGround_ = true;
        const bool comingDown = leftGround_ && ship.velocity.y < 0.0f && bottomOf(ship) < landingTop_ + letGoHeight_;
        const bool landed = leftGround_ && onGround;
        if (comingDown || landed || heldFrames_ > 120 || (!leftGround_ && heldFrames_ > 10)) {
            jumping_ = false;
            framesSinceRelease_ = 0;
            return false;
        }
        return true;
    }
    if (!moving || !onGround || framesSinceRelease_ < 2) return false;
    const std::optional<JumpPlan> plan =
        withStar(track, ship, feel_, forward_.speed, nextJump(track, ship, feel_, forward_.speed));
    if (!plan) return false;
    // The jump is planned anew each frame, but its time is drawn once per place: a take-off moving
    // from 52.0 to 52.3 keeps its time, while one at 53.0 gets a new draw. Without this the jitter
    // would be rolled every frame.
    if (!jump_ || std::abs(jump_->key - plan->takeOffZ) > kSameKey) {
        const double aimed =
            now_ + (plan->takeOffZ - ship.centre.z) / forward_.speed + normal(0.0, skill_.takeOffJitter);
        // However near the take-off, the jump waits for a reaction after the last landing.
        jump_ = Planned{plan->takeOffZ, std::max(lastLandingTime_ + reaction(), aimed), false};
    }
    // A plan already flown is not flown again while its place stays the same.
    if (jump_->done || now_ < jump_->at) return false;
    jump_->done = true;
    jumping_ = true;
    leftGround_ = false;
    heldFrames_ = 0;
    landingTop_ = plan->landingTop;
    // Drawn once per jump, so the release height holds steady through the arc.
    letGoHeight_ = static_cast<float>(uniform(skill_.letGoMin, skill_.letGoMax));
    return true;
}

// Forgets both plans, since a block met again after the restart has the same key and its plan may
// already be done. Reactions count from now.
void NovicePilot::startAgain(const TrackView& track, const ShipView& ship) {
    touchedZMin_ = blockStartUnder(track, ship, touchedZMin_);
    lastTouchTime_ = lastLandingTime_ = now_;
    wasOnGround_ = false;
    switch_.reset();
    jump_.reset();
    jumping_ = leftGround_ = false;
}

Controls NovicePilot::decide(const TrackView& track, const ShipView& ship, float frameSeconds) {
    Controls controls;
    if (!ship.present || track.empty()) return controls;
    // The pilot's own clock, which all planned times are measured on; it stands still while no
    // ship or track is seen.
    now_ += frameSeconds;
    if (putBack(forward_, ship)) startAgain(track, ship);
    const bool moving = forward_.see(ship, frameSeconds);
    ++framesSinceSwitch_;
    ++framesSinceRelease_;

    bool onGround = false;
    for (const SeenBox& surface : track.surfaces) {
        if (!touching(surface, ship)) continue;
        // Only a block further on restarts the reaction; riding along the same one must not push
        // the switch back every frame.
        if (surface.zMin > touchedZMin_) {
            touchedZMin_ = surface.zMin;
            lastTouchTime_ = now_;
        }
        if (std::abs(ship.velocity.y) < 0.5f) onGround = true;
    }
    // Only the frame of coming down counts as a landing, not each frame on the ground.
    if (onGround && !wasOnGround_) lastLandingTime_ = now_;
    wasOnGround_ = onGround;
    if (!moving && forward_.speed <= 0.0f) return controls;  // the countdown: nothing to time yet

    if (const SeenBox* next = nextUntouched(track, touchedZMin_); next && !sameColour(ship.colour, next->material)) {
        if (!switch_ || std::abs(switch_->key - next->zMin) > kSameKey) planSwitch(*next, ship);
        if (!switch_->done && now_ >= switch_->at && framesSinceSwitch_ >= 2) {
            controls.switchColour = true;
            switch_->done = true;
            framesSinceSwitch_ = 0;
        }
    }
    // Comes after the switch because both draw from one generator: swapping them would change what
    // a seed flies.
    controls.jumpHeld = jumpControls(track, ship, moving, onGround);
    return controls;
}

}  // namespace cf::pilot
