// The track as a pilot reads it: contact, the next block, the next jump.
#include "pilot/track_reading.h"

#include <algorithm>
#include <cmath>

namespace cf::pilot {

namespace {

constexpr float kContactSlack = 0.12f;  // m between the ship's bottom and a top that counts as touching
constexpr float kSameHeight = 0.05f;    // m: blocks whose tops differ less are one level
constexpr float kSeam = 0.05f;          // m: blocks closer than this are joined

bool acrossShip(const SeenBox& box, const ShipView& ship) {
    return box.xMin < ship.centre.x + ship.halfSize.x && box.xMax > ship.centre.x - ship.halfSize.x;
}

// m forward of a full jump that comes down `rise` higher than it started.
float flightDistance(const FlightFeel& feel, float forwardSpeed, float rise) {
    const float v = feel.jumpSpeed, g = feel.gravity;
    const float disc = v * v - 2.0f * g * rise;
    if (disc <= 0.0f) return v / g * forwardSpeed;  // out of reach: the apex at least
    return (v + std::sqrt(disc)) / g * forwardSpeed;
}

}  // namespace

bool touching(const SeenBox& surface, const ShipView& ship) {
    const float bottom = bottomOf(ship);
    return surface.zMin < noseOf(ship) && surface.zMax > tailOf(ship) && bottom <= surface.yMax + kContactSlack &&
           bottom >= surface.yMax - 3 * kContactSlack;
}

float blockStartUnder(const TrackView& track, const ShipView& ship, float otherwise) {
    for (const SeenBox& surface : track.surfaces)
        if (surface.zMin <= ship.centre.z && surface.zMax > ship.centre.z && acrossShip(surface, ship))
            return surface.zMin;
    return otherwise;
}

const SeenBox* nextUntouched(const TrackView& track, float touchedZMin) {
    for (const SeenBox& surface : track.surfaces)
        if (surface.zMin > touchedZMin + kSeam) return &surface;
    return nullptr;
}

std::optional<JumpPlan> nextJump(const TrackView& track, const ShipView& ship, const FlightFeel& feel,
                                 float forwardSpeed) {
    // The blocks the ship will ride on without jumping: the furthest one under it,
    // then every joined block at the same height or lower.
    const SeenBox* ride = nullptr;
    for (const SeenBox& surface : track.surfaces)
        if (touching(surface, ship) && (!ride || surface.zMax > ride->zMax)) ride = &surface;
    if (!ride) return std::nullopt;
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
    std::optional<JumpPlan> plan;
    if (after) {
        const float rise = after->yMax - rideTop;
        plan = JumpPlan{
            std::min(after->zMin + feel.landingMargin - flightDistance(feel, forwardSpeed, rise), rideEnd + 0.5f),
            after->yMax};
    }
    for (const SeenBox& obstacle : track.obstacles) {
        if (obstacle.zMax < noseOf(ship) - 0.2f || obstacle.zMin > rideEnd || !acrossShip(obstacle, ship)) continue;
        const float takeOff = (obstacle.zMin + obstacle.zMax) / 2 - feel.obstacleLead;
        if (!plan || takeOff < plan->takeOffZ) plan = JumpPlan{takeOff, obstacle.yMin};  // lands on its block
        break;  // the nearest obstacle ahead only
    }
    return plan;
}

std::optional<JumpPlan> withStar(const TrackView& track, const ShipView& ship, const FlightFeel& feel,
                                 float forwardSpeed, std::optional<JumpPlan> plan) {
    constexpr float kSameJump = 1.0f;  // m: a planned jump taking off this close to the star's is the star's
    constexpr float kLateBy = 1.0f;    // m past its take-off a star's jump still meets it
    if (!feel.takeStars) return plan;
    const float toApex = feel.jumpSpeed / feel.gravity * forwardSpeed;
    for (const SeenBox& star : track.stars) {
        const float z = (star.zMin + star.zMax) / 2;
        if (z < ship.centre.z + 0.5f) continue;  // passed, or being passed
        const float takeOff = z - toApex;
        if ((plan && plan->takeOffZ <= takeOff + kSameJump) || ship.centre.z > takeOff + kLateBy) return plan;
        // Let go above the block the arc comes down on; over none, above this one.
        float landingTop = bottomOf(ship);
        for (const SeenBox& surface : track.surfaces)
            if (surface.zMin <= z + toApex && surface.zMax >= z + toApex) landingTop = surface.yMax;
        return JumpPlan{takeOff, landingTop};
    }
    return plan;
}

}  // namespace cf::pilot
