// The flight of the design check, in 0.02 s steps like the physics: forward at the
// run's speed, a jump is the upward kick of a held jump, gravity pulls; a box resting
// on a block's top touches it, a box entering a block from the side hits a wall.
#include "flight_check.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "scenes/gameplay_tuning.h"

namespace cf::game::test {
namespace {

constexpr float kStep = 0.02f;                                              // s, the physics step
constexpr float kJumpSpeed = tuning::kUpspeed * kStep / tuning::kShipMass;  // m/s upward
constexpr int kRejumpSteps = 10;                                            // 0.2 s on the ground before the next jump
constexpr float kTouch = 0.01f;                                             // m: boxes this close touch
constexpr float kFromAbove = 0.05f;  // m: a box this little below a top before the step came from above
// Where the ideal player wants the ship's centre when it lands after a gap: this far
// into the landing block, so its whole body is on it with a metre to spare.
constexpr float kLandingInset = 3.0f;
constexpr float kInfinity = std::numeric_limits<float>::infinity();

const Vec3 kHalf = tuning::kShipCollider * 0.5f;

struct Box {
    Vec3 low, high;
};

Box boxOf(const TrackPiece& piece) { return {piece.center - piece.size * 0.5f, piece.center + piece.size * 0.5f}; }

struct Track {
    std::vector<Box> surfaces;  // in track order
    std::vector<TrackPiece::Built> colours;
    std::vector<Box> obstacles;
    Box finish{};
};

Track trackOf(const LevelData& level) {
    Track track;
    for (const TrackPiece& piece : level.pieces) {
        if (piece.kind == TrackPiece::Kind::Surface) {
            track.surfaces.push_back(boxOf(piece));
            track.colours.push_back(piece.built);
        } else if (piece.kind == TrackPiece::Kind::Obstacle) {
            track.obstacles.push_back(boxOf(piece));
        } else {
            track.finish = boxOf(piece);
        }
    }
    return track;
}

struct Ship {
    float z = tuning::kShipStart.z;
    float y = tuning::kShipStart.y;
    float vy = 0.0f;
    std::vector<bool> touching;  // by surface
    bool grounded = false;
    int groundSteps = 0;  // steps since the last landing
};

bool overlaps(float lowA, float highA, float lowB, float highB, float tolerance) {
    return highA >= lowB - tolerance && lowA <= highB + tolerance;
}

bool touches(const Ship& ship, const Box& box) {
    return overlaps(-kHalf.x, kHalf.x, box.low.x, box.high.x, kTouch) &&
           overlaps(ship.y - kHalf.y, ship.y + kHalf.y, box.low.y, box.high.y, kTouch) &&
           overlaps(ship.z - kHalf.z, ship.z + kHalf.z, box.low.z, box.high.z, kTouch);
}

struct Step {
    bool ended = false;
    Flight::End end = Flight::End::TimedOut;
    std::string detail;
    std::vector<std::size_t> entered;  // surfaces first touched in this step
};

// One step of motion and contact; colours are the caller's business.
Step advance(Ship& ship, const Track& track, bool jump) {
    Step result;
    if (jump) {
        ship.vy += kJumpSpeed;
        ship.grounded = false;
    }
    const float previousBottom = ship.y - kHalf.y;
    ship.vy -= tuning::kGravity * kStep;
    ship.z += tuning::kMoveSpeed * kStep;
    ship.y += ship.vy * kStep;

    float landingTop = -kInfinity;
    for (std::size_t i = 0; i < track.surfaces.size(); ++i) {
        const Box& s = track.surfaces[i];
        if (!(ship.z + kHalf.z > s.low.z && ship.z - kHalf.z < s.high.z)) continue;
        if (ship.y - kHalf.y >= s.high.y || ship.y + kHalf.y <= s.low.y) continue;
        if (previousBottom >= s.high.y - kFromAbove) {
            landingTop = std::max(landingTop, s.high.y);
        } else {
            result.ended = true;
            result.end = Flight::End::Wall;
            result.detail = "hit the side of surface " + std::to_string(i + 1);
            return result;
        }
    }
    if (landingTop > -kInfinity) {
        ship.y = landingTop + kHalf.y;
        ship.vy = 0.0f;
    }

    bool grounded = false;
    for (std::size_t i = 0; i < track.surfaces.size(); ++i) {
        const Box& s = track.surfaces[i];
        const bool now = std::abs(ship.y - kHalf.y - s.high.y) <= kTouch &&
                         overlaps(ship.z - kHalf.z, ship.z + kHalf.z, s.low.z, s.high.z, kTouch);
        if (now && !ship.touching[i]) result.entered.push_back(i);
        ship.touching[i] = now;
        grounded = grounded || now;
    }
    ship.groundSteps = grounded && ship.grounded ? ship.groundSteps + 1 : 0;
    ship.grounded = grounded;

    for (std::size_t i = 0; i < track.obstacles.size(); ++i)
        if (touches(ship, track.obstacles[i])) {
            result.ended = true;
            result.end = Flight::End::Obstacle;
            result.detail = "touched obstacle " + std::to_string(i + 1);
            return result;
        }
    if (touches(ship, track.finish)) {
        result.ended = true;
        result.end = Flight::End::Finished;
        return result;
    }
    if (ship.y <= tuning::kFallHeight) {
        result.ended = true;
        result.end = Flight::End::Fell;
        result.detail = "fell";
    }
    return result;
}

// Where the ideal player takes off, in order along the track.
struct Hazard {
    float takeOff;  // ship centre z to jump at
    float passed;   // ship centre z beyond which the hazard is behind it
    bool gap;
};

std::vector<Hazard> hazardsOf(const Track& track) {
    std::vector<Hazard> hazards;
    for (std::size_t i = 0; i + 1 < track.surfaces.size(); ++i) {
        const Box& here = track.surfaces[i];
        const Box& next = track.surfaces[i + 1];
        if (next.low.z > here.high.z + 1e-3f || next.high.y > here.high.y + 1e-3f)
            hazards.push_back({next.low.z + kLandingInset - tuning::kFullJumpDistance, next.low.z + kHalf.z, true});
    }
    for (const Box& o : track.obstacles) {
        const float middle = (o.low.z + o.high.z) / 2;
        hazards.push_back({middle - tuning::kFullJumpDistance / 2, o.high.z + kHalf.z, false});
    }
    std::sort(hazards.begin(), hazards.end(), [](const Hazard& a, const Hazard& b) { return a.takeOff < b.takeOff; });
    return hazards;
}

// The surfaces the ship will touch first from here on if nobody jumps; empty when
// it touches none within the horizon (it falls or finishes first).
std::vector<std::size_t> nextContacts(const Ship& ship, const Track& track, bool jumpNow) {
    Ship ahead = ship;
    for (int i = 0; i < 500; ++i) {
        Step step = advance(ahead, track, jumpNow && i == 0);
        if (!step.entered.empty()) return step.entered;
        if (step.ended) return {};
    }
    return {};
}

}  // namespace

const char* endName(Flight::End end) {
    switch (end) {
        case Flight::End::Finished:
            return "finished";
        case Flight::End::WrongColour:
            return "wrong colour";
        case Flight::End::Obstacle:
            return "obstacle";
        case Flight::End::Fell:
            return "fell";
        case Flight::End::Wall:
            return "wall";
        case Flight::End::TimedOut:
            return "timed out";
    }
    return "?";
}

Flight fly(const LevelData& level, Player player, float lateBy) {
    const Track track = trackOf(level);
    std::vector<Hazard> hazards = player == Player::Ideal ? hazardsOf(track) : std::vector<Hazard>{};
    std::size_t nextHazard = 0;

    Ship ship;
    ship.touching.assign(track.surfaces.size(), false);
    TrackPiece::Built colour = TrackPiece::Built::Green;  // every run starts green
    Flight flight;
    flight.shortestSwitchWindow = kInfinity;
    flight.shortestRunUpToGap = kInfinity;
    float lastLandingZ = ship.z;
    float lastContactTime = -kInfinity;
    TrackPiece::Built lastContactColour = colour;
    bool predictionStale = true;
    std::vector<std::size_t> predicted;

    const float track0 = track.surfaces.empty() ? 0.0f : track.surfaces.front().low.z;
    const int maxSteps = static_cast<int>((level.finishZ - track0) / tuning::kMoveSpeed / kStep) + 1000;
    for (int n = 1; n <= maxSteps; ++n) {
        const float now = static_cast<float>(n) * kStep;
        bool jump = false;
        if (player == Player::Ideal) {
            while (nextHazard < hazards.size() && hazards[nextHazard].passed < ship.z) ++nextHazard;
            if (nextHazard < hazards.size() && ship.grounded && ship.groundSteps >= kRejumpSteps &&
                hazards[nextHazard].takeOff + lateBy * tuning::kMoveSpeed <= ship.z) {
                jump = true;
                ++flight.jumps;
                if (hazards[nextHazard].gap)
                    flight.shortestRunUpToGap = std::min(flight.shortestRunUpToGap, ship.z - lastLandingZ);
                ++nextHazard;
                predictionStale = true;
            }
            if (predictionStale) {
                predicted = nextContacts(ship, track, jump);
                predictionStale = false;
                if (!predicted.empty() && track.colours[predicted.front()] != colour) {
                    colour = track.colours[predicted.front()];
                    ++flight.switches;
                }
            }
        }

        const bool wasGrounded = ship.grounded;
        Step step = advance(ship, track, jump);
        flight.z = ship.z;
        flight.seconds = now;
        for (std::size_t i : step.entered) {
            if (track.colours[i] != colour) {
                flight.end = Flight::End::WrongColour;
                flight.detail = "landed on surface " + std::to_string(i + 1) + " in the other colour";
                return flight;
            }
            if (track.colours[i] != lastContactColour)
                flight.shortestSwitchWindow = std::min(flight.shortestSwitchWindow, now - lastContactTime);
            lastContactTime = now;
            lastContactColour = track.colours[i];
        }
        if (!step.entered.empty()) predictionStale = true;
        if (step.ended) {
            flight.end = step.end;
            flight.detail = step.detail;
            return flight;
        }
        if (ship.grounded && !wasGrounded) lastLandingZ = ship.z;
    }
    flight.end = Flight::End::TimedOut;
    flight.detail = "still flying long after the finish";
    return flight;
}

}  // namespace cf::game::test
