#pragma once
// The novice: a flyer that plays like a person new to the game, to measure how hard
// a level is for people rather than whether it can be flown at all. It sees what
// the exact pilot sees (the track and the ship on screen) and answers through the
// same keys, but with a person's timing:
//   - reaction: it cannot act on something before it has noticed it. A switch is
//     noticed when the ship first touches the block before the one that needs the
//     other colour (switching earlier would be wrong), a jump when the ship is on the
//     ground again after the last one (the countdown gives it time to get ready for
//     the first). From that cue it needs a
//     reaction delay drawn each time: 250 ms on average, 50 ms jitter (standard
//     deviation), never under 150 ms;
//   - switch timing: it aims to press the colour key 0.2 s before the nose reaches
//     the block, 50 ms off on average (normal, standard deviation);
//   - late switches: one switch in 12 comes later than aimed, by 0.1 to 0.4 s
//     (evenly drawn): a moment of inattention;
//   - jump timing: it aims at the exact pilot's take-off point and misses it by a
//     normal error of 50 ms (standard deviation, about 0.75 m at 15 m/s);
//   - letting go: it lets go of the jump anywhere from 0.3 to 1.5 m above the block
//     it comes down on (evenly drawn), where the exact pilot lets go at 0.5 m;
//     letting go higher pushes the ship down sooner and shortens the jump.
// What it cannot see it cannot plan: a switch needed right after a touch, or a jump
// right after a landing, waits for its reaction, and that is where dense levels
// beat it. In a practice it flies on from wherever the ship is put back. Given the same seed it plays the same way;
// draws come from its own generator, so nothing it does depends on the game's random numbers.
#include <cstdint>
#include <optional>
#include <random>

#include "pilot/run_flyer.h"
#include "pilot/track_reading.h"

namespace cf::pilot {

// A person's timing; the defaults are the novice of the header.
struct NoviceSkill {
    float reactionMean = 0.25f;    // s
    float reactionJitter = 0.05f;  // s, standard deviation
    float reactionFloor = 0.15f;   // s
    float switchAim = 0.2f;        // s before the nose reaches the block
    float switchJitter = 0.05f;    // s, standard deviation
    float lateSwitchChance = 1.0f / 12.0f;
    float lateByMin = 0.1f, lateByMax = 0.4f;  // s
    float takeOffJitter = 0.05f;               // s, standard deviation
    float letGoMin = 0.3f, letGoMax = 1.5f;    // m above the landing block
};

class NovicePilot : public RunFlyer {
public:
    NovicePilot(FlightFeel feel, NoviceSkill skill, std::uint64_t seed);

    Controls decide(const TrackView& track, const ShipView& ship, float frameSeconds) override;

private:
    struct Planned {
        float key = 0.0f;  // what it is for: the block's start (switch) or the take-off z (jump)
        double at = 0.0;   // game time of the press, since the flyer first saw the ship
        bool done = false;
    };
    double normal(double mean, double deviation);
    double uniform(double low, double high);
    double reaction();
    void planSwitch(const SeenBox& next, const ShipView& ship);
    bool jumpControls(const TrackView& track, const ShipView& ship, bool moving, bool onGround);
    // A practice put the ship back: what it planned is for a stretch behind it now,
    // and seeing the ship again is the cue its next reaction counts from.
    void startAgain(const TrackView& track, const ShipView& ship);

    FlightFeel feel_;
    NoviceSkill skill_;
    std::mt19937_64 random_;
    double now_ = 0.0;
    ForwardWatch forward_;
    float touchedZMin_ = -1e9f;
    double lastTouchTime_ = 0.0;    // when the ship first touched the block it touched last
    double lastLandingTime_ = 0.0;  // when it was last back on the ground after being off it
    bool wasOnGround_ = true;
    std::optional<Planned> switch_, jump_;
    int framesSinceSwitch_ = 1000;
    int framesSinceRelease_ = 1000;
    bool jumping_ = false;
    bool leftGround_ = false;
    int heldFrames_ = 0;
    float landingTop_ = 0.0f;
    float letGoHeight_ = 0.5f;
};

}  // namespace cf::pilot
