// The pilot's flying: colour switches and jumps from what it sees.
#include "pilot/flight_controller.h"

#include <algorithm>
#include <cmath>

namespace cf::pilot {

Controls FlightController::decide(const TrackView& track, const ShipView& ship, float frameSeconds) {
    Controls controls;
    // Leaves before the counters move, so frames without a ship or track do not age them.
    if (!ship.present || track.empty()) return controls;
    if (putBack(forward_, ship)) {
        // A practice's restart: the blocks behind the checkpoint are behind it now.
        touchedZMin_ = blockStartUnder(track, ship, touchedZMin_);
        // A jump begun before the restart is dropped, along with its hold.
        jumping_ = leftGround_ = false;
    }
    const bool moving = forward_.see(ship, frameSeconds);
    ++framesSinceSwitch_;
    ++framesSinceRelease_;

    bool onGround = false;
    for (const SeenBox& surface : track.surfaces) {
        if (!touching(surface, ship)) continue;
        // Taking the maximum keeps progress from slipping back when an earlier block is touched
        // again.
        touchedZMin_ = std::max(touchedZMin_, surface.zMin);
        if (std::abs(ship.velocity.y) < 0.5f) onGround = true;
    }

    // Colour: the next first touch decides.
    if (const SeenBox* next = nextUntouched(track, touchedZMin_)) {
        // With a block starting at 40 and a lead of 1.5, the switch comes once the nose reaches
        // 38.5. The frame count keeps two switches from falling on neighbouring frames.
        if (!sameColour(ship.colour, next->material) && noseOf(ship) >= next->zMin - feel_.switchLead &&
            framesSinceSwitch_ >= 2) {
            controls.switchColour = true;
            framesSinceSwitch_ = 0;
        }
    }

    // Jump.
    if (jumping_) {
        ++heldFrames_;
        if (ship.velocity.y > 1.0f) leftGround_ = true;
        // leftGround_ guards both normal endings: in the first frames the ship still rests on its
        // block, which would otherwise count as landed. The frame limits end a hold that never
        // lifts off (over 10) or never comes down (over 120).
        const bool comingDown =
            leftGround_ && ship.velocity.y < 0.0f && bottomOf(ship) < landingTop_ + feel_.letGoHeight;
        const bool landed = leftGround_ && onGround;
        if (comingDown || landed || heldFrames_ > 120 || (!leftGround_ && heldFrames_ > 10)) {
            jumping_ = false;
            framesSinceRelease_ = 0;
        } else {
            controls.jumpHeld = true;
        }
        return controls;
    }
    // The jump stays released for at least two frames, so the next hold is a new press.
    if (!moving || !onGround || framesSinceRelease_ < 2) return controls;
    const std::optional<JumpPlan> jump =
        withStar(track, ship, feel_, forward_.speed, nextJump(track, ship, feel_, forward_.speed));
    if (jump && ship.centre.z >= jump->takeOffZ) {
        jumping_ = true;
        leftGround_ = false;
        heldFrames_ = 0;
        // Fixed at take-off, so the release is measured against the block aimed for even as the
        // view moves on.
        landingTop_ = jump->landingTop;
        controls.jumpHeld = true;
    }
    return controls;
}

}  // namespace cf::pilot
