// The novice's timing, measured on a track drawn by hand (no engine), and the
// novice in the game: it clears the tutorial and loses to the densest levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/headless/headless_game.h"
#include "gameplay/PracticeRun.h"
#include "pilot/flight_setup.h"
#include "pilot/novice_pilot.h"
#include "pilot/pilot.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/scene_manager.h"
#include "scenes/game_install.h"
#include "scenes/gameplay_scene.h"
#include "scenes/gameplay_tuning.h"
#include "state/game_session.h"

namespace cf::pilot {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kSpeed = 15.0f;

SeenBox block(float zMin, float zMax, const std::string& colour) {
    return SeenBox{zMin, zMax, -1.0f, 0.0f, -2.0f, 2.0f, colour + " track"};
}

// The ship sliding along the ground at the run's speed, nose at z 3 when it goes live.
ShipView groundShip(float centreZ, const std::string& colour) {
    ShipView ship;
    ship.present = true;
    ship.centre = {0.0f, 0.25f, centreZ};
    ship.halfSize = {0.6f, 0.25f, 1.0f};
    ship.colour = colour;
    return ship;
}

struct Press {
    float noseZ;    // m, where the nose was when the key went down
    float seconds;  // since going live
};

// Flies the track flat (jumps are not carried out: the first jump press ends the
// flight) and repaints the ship on every colour press; `stop` at the nose's z.
std::vector<Press> fly(const TrackView& track, std::uint64_t seed, float stop, bool wantJump) {
    NovicePilot novice(FlightFeel{}, NoviceSkill{}, seed);
    std::vector<Press> presses;
    std::string colour = "red";
    float z = 2.0f;
    novice.decide(track, groundShip(z, colour), kFrame);  // the countdown's last frame
    for (int frame = 1; z + 1.0f < stop; ++frame) {
        z += kSpeed * kFrame;
        const Controls controls = novice.decide(track, groundShip(z, colour), kFrame);
        const Press press{z + 1.0f, frame * kFrame};
        if (wantJump && controls.jumpHeld) return {press};
        if (!wantJump && controls.switchColour) {
            presses.push_back(press);
            colour = colour == "red" ? "orange" : "red";
        }
    }
    return presses;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

TEST(NovicePilot, SwitchesAboutAFifthOfASecondEarlyAndSometimesTooLate) {
    TrackView track;
    track.surfaces = {block(-10, 100, "red"), block(100, 300, "orange")};
    std::vector<double> leads;  // s before the nose reaches the orange block
    int late = 0;
    constexpr int kSeeds = 600;
    for (std::uint64_t seed = 1; seed <= kSeeds; ++seed) {
        const std::vector<Press> presses = fly(track, seed, 120.0f, false);
        ASSERT_LE(presses.size(), 1u) << "seed " << seed;
        // Once the nose is on the orange block the switch is pointless: none comes.
        const double lead = presses.empty() ? -1.0 : (100.0 - presses[0].noseZ) / kSpeed;
        leads.push_back(lead);
        late += lead <= 0.0 ? 1 : 0;
        EXPECT_LT(lead, 0.45) << "seed " << seed << ": far earlier than a person aims";
    }
    EXPECT_NEAR(median(leads), 0.2, 0.03);
    // One switch in 12 comes 0.1-0.4 s late; about half of those miss a 0.2 s lead.
    EXPECT_GT(late, kSeeds / 50);
    EXPECT_LT(late, kSeeds / 10);
}

TEST(NovicePilot, NeedsItsReactionTimeForASwitchRightAfterATouch) {
    // The orange block is 5 m (a third of a second) long: the switch back to red can
    // only be noticed when the ship touches orange, at nose z 100.
    TrackView track;
    track.surfaces = {block(-10, 100, "red"), block(100, 105, "orange"), block(105, 300, "red")};
    std::vector<double> delays;
    for (std::uint64_t seed = 1; seed <= 300; ++seed) {
        const std::vector<Press> presses = fly(track, seed, 130.0f, false);
        ASSERT_LE(presses.size(), 2u) << "seed " << seed;
        if (presses.size() < 2) continue;                          // a switch too late: the nose met the block first
        const double delay = (presses[1].noseZ - 100.0) / kSpeed;  // from the touch
        EXPECT_GE(delay, 0.15 - kFrame) << "seed " << seed << ": quicker than a person";
        delays.push_back(delay);
    }
    EXPECT_NEAR(median(delays), 0.25 + kFrame / 2, 0.03);
    EXPECT_GT(delays.size(), 200u) << "a third of a second is mostly enough";
    EXPECT_LT(delays.size(), 295u) << "and sometimes not";
}

TEST(NovicePilot, TakesOffNearTheExactPilotsPointWithAPersonsSpread) {
    // A 5 m gap from z 100: the exact pilot takes off with its centre at z 96.
    TrackView track;
    track.surfaces = {block(-10, 100, "red"), block(105, 300, "red")};
    std::vector<double> takeOffs;
    for (std::uint64_t seed = 1; seed <= 400; ++seed) {
        const std::vector<Press> jump = fly(track, seed, 105.0f, true);
        ASSERT_EQ(jump.size(), 1u) << "seed " << seed;
        takeOffs.push_back(jump[0].noseZ - 1.0f);
    }
    double mean = 0.0, square = 0.0;
    for (const double z : takeOffs) mean += z / takeOffs.size();
    for (const double z : takeOffs) square += (z - mean) * (z - mean) / takeOffs.size();
    EXPECT_NEAR(mean, 96.0 + kSpeed * kFrame / 2, 0.2);
    EXPECT_NEAR(std::sqrt(square), 0.05 * kSpeed, 0.2);  // 50 ms of timing at 15 m/s
}

TEST(NovicePilot, TheSameSeedFliesTheSameWay) {
    TrackView track;
    track.surfaces = {block(-10, 60, "red"), block(60, 70, "orange"), block(70, 200, "red")};
    for (std::uint64_t seed : {3u, 99u}) {
        const std::vector<Press> a = fly(track, seed, 150.0f, false), b = fly(track, seed, 150.0f, false);
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].noseZ, b[i].noseZ);
    }
}

// In the game, through the pilot's eyes and the input collector: three attempts
// with fixed seeds. Level 1 (cleared 98 of 100 times in the sweep) is cleared at
// least twice; level 28 (9 of 100) in none of these three.
int clearsOf(int level, std::uint64_t firstSeed, int attempts) {
    int cleared = 0;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        HeadlessGame game;
        CapturedLog log{game.engine().log()};
        test::startRun(game, level);
        Pilot pilot(game.engine(), test::runOnly(level),
                    std::make_unique<NovicePilot>(test::gameFeel(), NoviceSkill{}, firstSeed + attempt));
        for (int frame = 0; frame < 8000 && pilot.state() == PilotState::Working; ++frame) {
            pilot.act();
            game.step();
        }
        EXPECT_EQ(pilot.state(), PilotState::RunEnded);
        cleared += test::reachedFinish(log);
    }
    return cleared;
}

// A practice puts the ship back at its last checkpoint after each crash; the novice
// sees it jump back and flies on from there (what it had planned for the stretch
// ahead of the crash no longer holds) until it reaches the finish.
TEST(NovicePilot, FliesAPracticeOnFromEachCheckpointToTheFinish) {
    constexpr int kLevel = 24;
    HeadlessGame game;
    CapturedLog log{game.engine().log()};
    test::startRun(game, kLevel, true);
    FlightFeel feel = test::gameFeel();
    feel.takeStars = false;
    Pilot pilot(game.engine(), test::runOnly(kLevel), std::make_unique<NovicePilot>(feel, NoviceSkill{}, 5));
    const game::PracticeRun* practice = nullptr;
    for (int frame = 0; frame < 60000 && pilot.state() == PilotState::Working; ++frame) {
        pilot.act();
        game.step();
        if (const Scene* scene = game.engine().scenes().activeScene(); !practice && scene)
            if (const GameObject* object = scene->find("PracticeRun"))
                practice = object->getComponent<game::PracticeRun>();
    }
    ASSERT_TRUE(practice);
    EXPECT_TRUE(practice->active());
    EXPECT_GE(practice->restarts(), 2);  // level 24 beats it often (a few times in a practice on average)
    EXPECT_TRUE(test::reachedFinish(log));
}

TEST(NovicePilot, ClearsTheTutorialAndLosesToTheDensestLevels) {
    EXPECT_GE(clearsOf(1, 11, 3), 2);
    EXPECT_EQ(clearsOf(28, 11, 3), 0);
}

}  // namespace
}  // namespace cf::pilot
