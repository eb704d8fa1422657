#pragma once
// What a pilot reads off the track it sees, shared by every way of flying: which
// blocks the ship touches, which block it meets next, and where the next jump
// should take off. World metres; the ship flies along +z.
#include <optional>

#include "pilot/track_view.h"

namespace cf::pilot {

// The jump's feel, from the run's motion values, and where a careful pilot aims.
struct FlightFeel {
    float jumpSpeed = 15.0f;     // m/s upward at take-off
    float gravity = 37.5f;       // m/s^2
    float landingMargin = 3.0f;  // m into the block after a gap where the arc should land
    float obstacleLead = 6.0f;   // m before an obstacle's centre to take off
    float switchLead = 1.5f;     // m before the next block's start to switch colour
    float letGoHeight = 0.5f;    // m above the landing block's top to let go
    bool takeStars = true;       // jumps for the stars as well
};

// The ship's forward motion as a flyer sees it, frame after frame.
struct ForwardWatch {
    float speed = 0.0f;  // m/s, the last seen while moving
    float lastZ = 0.0f;
    bool seen = false;
    // Takes this frame's view; returns whether the ship moved forward since the last.
    bool see(const ShipView& ship, float frameSeconds) {
        const bool moving = seen && ship.centre.z > lastZ + 1e-4f;
        if (moving && frameSeconds > 0.0f) speed = (ship.centre.z - lastZ) / frameSeconds;
        lastZ = ship.centre.z;
        seen = true;
        return moving;
    }
};

// The ship was put back along the track since the last frame seen (a practice's
// restart at its last checkpoint), as a person sees it jump back.
inline bool putBack(const ForwardWatch& forward, const ShipView& ship) {
    return forward.seen && ship.centre.z < forward.lastZ - 1.0f;
}

inline float bottomOf(const ShipView& ship) { return ship.centre.y - ship.halfSize.y; }
inline float noseOf(const ShipView& ship) { return ship.centre.z + ship.halfSize.z; }
inline float tailOf(const ShipView& ship) { return ship.centre.z - ship.halfSize.z; }

// The ship rests on (or is within a few centimetres of) the top of `surface`.
bool touching(const SeenBox& surface, const ShipView& ship);

// The first block that starts beyond `touchedZMin` (the start of the furthest block
// touched so far): the one whose colour the ship needs next. Null when none is left.
const SeenBox* nextUntouched(const TrackView& track, float touchedZMin);

// The start of the block under the ship's centre (the one a restart puts it over),
// so the blocks behind count as touched; `otherwise` when there is none.
float blockStartUnder(const TrackView& track, const ShipView& ship, float otherwise);

struct JumpPlan {
    float takeOffZ = 0.0f;    // ship centre z where the jump should start
    float landingTop = 0.0f;  // top of the block the arc comes down on
};

// The next gap, step or obstacle on the blocks the ship rides on now, and where a
// full jump over it should start; empty when the ship is on no block or nothing
// is ahead. `forwardSpeed` is the ship's, as seen (m/s).
std::optional<JumpPlan> nextJump(const TrackView& track, const ShipView& ship, const FlightFeel& feel,
                                 float forwardSpeed);

// `plan` (the next jump nextJump found), or a full jump whose apex meets the nearest
// star ahead when that one takes off first; `plan` again when feel.takeStars is off,
// or when the star's take-off is already passed.
std::optional<JumpPlan> withStar(const TrackView& track, const ShipView& ship, const FlightFeel& feel,
                                 float forwardSpeed, std::optional<JumpPlan> plan);

}  // namespace cf::pilot
