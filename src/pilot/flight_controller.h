#pragma once
// How the pilot flies a run: from what is on screen each frame (the track ahead,
// the ship's place, motion and colour) it decides whether the jump is held and
// whether to switch colour, as a careful player would:
//   - colour: the next block the ship has not touched yet is the one that matters;
//     when its colour differs from the ship's, switch shortly before the nose
//     reaches it (while already on or over a block that was touched, so the switch
//     is safe);
//   - jump: over the gap or step at the end of the blocks the ship rides on, and
//     over an obstacle standing on them, taking off so the arc lands a little way
//     into the next block or apexes over the obstacle; hold through the arc and let
//     go just before touching down (letting go pushes the ship down, so not earlier).
#include "pilot/track_view.h"

namespace cf::pilot {

struct Controls {
    bool jumpHeld = false;
    bool switchColour = false;  // a press this frame
};

struct FlightFeel {
    float jumpSpeed = 15.0f;      // m/s upward at take-off
    float gravity = 37.5f;        // m/s^2
    float landingMargin = 3.0f;   // m into the block after a gap where the arc should land
    float obstacleLead = 6.0f;    // m before an obstacle's centre to take off
    float switchLead = 1.5f;      // m before the next block's start to switch colour
    float letGoHeight = 0.5f;     // m above the landing block's top to let go
};

class FlightController {
public:
    explicit FlightController(FlightFeel feel = {}) : feel_(feel) {}

    // One decision per frame; `frameSeconds` is the game time of the last frame.
    Controls decide(const TrackView& track, const ShipView& ship, float frameSeconds);

private:
    struct Hazard {
        float takeOffZ;     // ship centre z where the jump should start
        float landingTop;   // top of the block the arc comes down on
    };
    bool touching(const SeenBox& surface, const ShipView& ship) const;
    const SeenBox* nextUntouched(const TrackView& track) const;
    bool findHazard(const TrackView& track, const ShipView& ship, Hazard& hazard) const;
    float flightDistance(float rise) const;  // m forward of a full jump that comes down `rise` higher

    FlightFeel feel_;
    float forwardSpeed_ = 0.0f;  // m/s, seen
    float lastZ_ = 0.0f;
    bool seenShip_ = false;
    float touchedZMin_ = -1e9f;  // start of the furthest block touched so far
    bool jumping_ = false;
    bool leftGround_ = false;
    int heldFrames_ = 0;
    int framesSinceSwitch_ = 1000;
    int framesSinceRelease_ = 1000;
    float landingTop_ = 0.0f;
};

}  // namespace cf::pilot
