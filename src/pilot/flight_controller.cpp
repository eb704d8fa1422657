// The pilot's flying: colour switches and jumps from what it sees.
#include "pilot/flight_controller.h"

#include <algorithm>
#include <cmath>

namespace cf::pilot {

namespace {

constexpr float kContactSlack = 0.12f;  // m between the ship's bottom and a top that counts as touching
constexpr float kSameHeight = 0.05f;    // m: blocks whose tops differ less are one level
constexpr float kSeam = 0.05f;          // m: blocks closer than this are joined

float bottomOf(const ShipView& ship) { return ship.centre.y - ship.halfSize.y; }
float noseOf(const ShipView& ship) { return ship.centre.z + ship.halfSize.z; }
float tailOf(const ShipView& ship) { return ship.centre.z - ship.halfSize.z; }

bool acrossShip(const SeenBox& box, const ShipView& ship) {
    return box.xMin < ship.centre.x + ship.halfSize.x && box.xMax > ship.centre.x - ship.halfSize.x;
}

}  // namespace

bool FlightController::touching(const SeenBox& surface, const ShipView& ship) const {
    const float bottom = bottomOf(ship);
    return surface.zMin < noseOf(ship) && surface.zMax > tailOf(ship) && bottom <= surface.yMax + kContactSlack &&
           bottom >= surface.yMax - 3 * kContactSlack;
}

const SeenBox* FlightController::nextUntouched(const TrackView& track) const {
    for (const SeenBox& surface : track.surfaces)
        if (surface.zMin > touchedZMin_ + kSeam) return &surface;
    return nullptr;
}

float FlightController::flightDistance(float rise) const {
    const float v = feel_.jumpSpeed, g = feel_.gravity;
    const float disc = v * v - 2.0f * g * rise;
    if (disc <= 0.0f) return v / g * forwardSpeed_;  // out of reach: the apex at least
    return (v + std::sqrt(disc)) / g * forwardSpeed_;
}

bool FlightController::findHazard(const TrackView& track, const ShipView& ship, Hazard& hazard) const {
    // The blocks the ship will ride on without jumping: the furthest one under it,
    // then every joined block at the same height or lower.
    const SeenBox* ride = nullptr;
    for (const SeenBox& surface : track.surfaces)
        if (touching(surface, ship) && (!ride || surface.zMax > ride->zMax)) ride = &surface;
    if (!ride) return false;
    float rideEnd = ride->zMax, rideTop = ride->yMax;
    const SeenBox* after = nullptr;
    for (const SeenBox& surface : track.surfaces) {
        if (surface.zMin < rideEnd - kSeam) continue;
        if (surface.zMin <= rideEnd + kSeam && surface.yMax <= rideTop + kSameHeight) {
            rideEnd = surface.zMax;
            rideTop = surface.yMax;
            continue;
        }
        after = &surface;
        break;
    }
    bool found = false;
    if (after) {
        const float rise = after->yMax - rideTop;
        hazard.takeOffZ = std::min(after->zMin + feel_.landingMargin - flightDistance(rise), rideEnd + 0.5f);
        hazard.landingTop = after->yMax;
        found = true;
    }
    for (const SeenBox& obstacle : track.obstacles) {
        if (obstacle.zMax < noseOf(ship) - 0.2f || obstacle.zMin > rideEnd || !acrossShip(obstacle, ship)) continue;
        const float takeOff = (obstacle.zMin + obstacle.zMax) / 2 - feel_.obstacleLead;
        if (!found || takeOff < hazard.takeOffZ) {
            hazard.takeOffZ = takeOff;
            hazard.landingTop = obstacle.yMin;  // the block it stands on
            found = true;
        }
        break;  // the nearest obstacle ahead only
    }
    return found;
}

Controls FlightController::decide(const TrackView& track, const ShipView& ship, float frameSeconds) {
    Controls controls;
    if (!ship.present || track.empty()) return controls;
    const bool moving = seenShip_ && ship.centre.z > lastZ_ + 1e-4f;
    if (moving && frameSeconds > 0.0f) forwardSpeed_ = (ship.centre.z - lastZ_) / frameSeconds;
    lastZ_ = ship.centre.z;
    seenShip_ = true;
    ++framesSinceSwitch_;
    ++framesSinceRelease_;

    bool onGround = false;
    for (const SeenBox& surface : track.surfaces) {
        if (!touching(surface, ship)) continue;
        touchedZMin_ = std::max(touchedZMin_, surface.zMin);
        if (std::abs(ship.velocity.y) < 0.5f) onGround = true;
    }

    // Colour: the next first touch decides.
    if (const SeenBox* next = nextUntouched(track)) {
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
        const bool comingDown = leftGround_ && ship.velocity.y < 0.0f && bottomOf(ship) < landingTop_ + feel_.letGoHeight;
        const bool landed = leftGround_ && onGround;
        if (comingDown || landed || heldFrames_ > 120 || (!leftGround_ && heldFrames_ > 10)) {
            jumping_ = false;
            framesSinceRelease_ = 0;
        } else {
            controls.jumpHeld = true;
        }
        return controls;
    }
    Hazard hazard{};
    if (moving && onGround && framesSinceRelease_ >= 2 && findHazard(track, ship, hazard) &&
        ship.centre.z >= hazard.takeOffZ) {
        jumping_ = true;
        leftGround_ = false;
        heldFrames_ = 0;
        landingTop_ = hazard.landingTop;
        controls.jumpHeld = true;
    }
    return controls;
}

}  // namespace cf::pilot
