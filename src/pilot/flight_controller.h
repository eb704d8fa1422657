#pragma once
// How the exact pilot flies a run: from what is on screen each frame (the track
// ahead, the ship's place, motion and colour) it decides whether the jump is held
// and whether to switch colour, as a careful player with perfect timing would:
//   - colour: the next block the ship has not touched yet is the one that matters;
//     when its colour differs from the ship's, switch shortly before the nose
//     reaches it (while already on or over a block that was touched, so the switch
//     is safe);
//   - jump: over the gap or step at the end of the blocks the ship rides on, and
//     over an obstacle standing on them, taking off so the arc lands a little way
//     into the next block or apexes over the obstacle; hold through the arc and let
//     go just before touching down (letting go pushes the ship down, so not earlier).
#include "pilot/run_flyer.h"
#include "pilot/track_reading.h"

namespace cf::pilot {

class FlightController : public RunFlyer {
public:
    explicit FlightController(FlightFeel feel = {}) : feel_(feel) {}

    Controls decide(const TrackView& track, const ShipView& ship, float frameSeconds) override;

private:
    FlightFeel feel_;
    ForwardWatch forward_;
    float touchedZMin_ = -1e9f;  // start of the furthest block touched so far
    bool jumping_ = false;
    bool leftGround_ = false;
    int heldFrames_ = 0;
    int framesSinceSwitch_ = 1000;
    int framesSinceRelease_ = 1000;
    float landingTop_ = 0.0f;
};

}  // namespace cf::pilot
