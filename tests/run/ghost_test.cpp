// The ghost of the best run: its track is kept compact and read back as it was
// written, it follows its recording between the steps, and it never touches the
// live run (no body, no collider, the same flight and points with it or without).
#include <gtest/gtest.h>

#include <cmath>

#include "engine/headless/headless_game.h"
#include "gameplay/RunGhost.h"
#include "pilot/pilot.h"
#include "platform/ghost_track.h"
#include "platform/kv_store.h"
#include "platform/physics.h"
#include "platform/player_settings.h"
#include "platform/run_stats.h"
#include "run/run_fixture.h"

namespace cf::game::test {
namespace {

GhostTrack wavyTrack(std::size_t steps) {
    GhostTrack track;
    for (std::size_t i = 0; i < steps; ++i)
        track.samples.push_back({0.25f + 2.0f * std::sin(0.05f * static_cast<float>(i)),
                                 2.0f + 0.3f * static_cast<float>(i), (i / 50) % 2 == 0});
    return track;
}

TEST(GhostTrack, IsReadBackWithinAMillimetreAndPlacedBetweenItsSteps) {
    const GhostTrack written = wavyTrack(4300);  // an 86 s level
    const std::vector<std::uint8_t> bytes = written.encode();
    EXPECT_LE(bytes.size(), 22'000u) << "a few tens of KB at most";
    const GhostTrack read = GhostTrack::decode(bytes);
    ASSERT_EQ(read.samples.size(), written.samples.size());
    for (std::size_t i = 0; i < read.samples.size(); i += 97) {
        EXPECT_NEAR(read.samples[i].y, written.samples[i].y, 1e-3f);
        EXPECT_NEAR(read.samples[i].z, written.samples[i].z, 1e-3f) << "no rounding adds up along the track";
        EXPECT_EQ(read.samples[i].green, written.samples[i].green);
    }
    bool ended = true;
    const GhostSample half = written.at(0.02 * 10.5, &ended);  // halfway between steps 10 and 11
    EXPECT_FALSE(ended);
    EXPECT_NEAR(half.z, (written.samples[10].z + written.samples[11].z) / 2, 1e-4f);
    EXPECT_NEAR(half.y, (written.samples[10].y + written.samples[11].y) / 2, 1e-4f);
    written.at(1000.0, &ended);
    EXPECT_TRUE(ended);
    // Damaged bytes are no ghost.
    std::vector<std::uint8_t> cut = bytes;
    cut.pop_back();
    EXPECT_TRUE(GhostTrack::decode(cut).samples.empty());
    EXPECT_TRUE(GhostTrack::decode({}).samples.empty());
    std::vector<std::uint8_t> otherVersion = bytes;
    otherVersion[0] = 9;
    EXPECT_TRUE(GhostTrack::decode(otherVersion).samples.empty());
}

TEST(RunRecords, KeepTheGhostOfTheFurthestRunAndForgetItAtAReset) {
    MemoryRunStats records;
    records.flew(4, 30, {1, 2, 3});
    records.flew(4, 20, {4});  // not as far
    EXPECT_EQ(records.ghost(4), (std::vector<std::uint8_t>{1, 2, 3}));
    records.flew(4, 30, {5});  // as far and newer
    EXPECT_EQ(records.ghost(4), (std::vector<std::uint8_t>{5}));
    records.forgetAll();
    EXPECT_TRUE(records.ghost(4).empty());
}

struct GhostTest : RunTest {
    GhostFlyer& flyer() { return *driver.get("Ghost").getComponent<GhostFlyer>(); }
    MeshRenderer& ghostLook() { return *driver.get("Ghost").getComponent<MeshRenderer>(); }
};

TEST_F(GhostTest, FollowsItsRecordingBetweenTheStepsAndHasNoBody) {
    const GhostTrack track = wavyTrack(1500);
    engine().runStats().flew(3, 40, track.encode());
    const GhostTrack kept = GhostTrack::decode(engine().runStats().ghost(3));
    startRun(3);
    untilLive();
    GameObject& ghost = driver.get("Ghost");
    EXPECT_EQ(ghost.getComponent<RigidBody>(), nullptr);
    EXPECT_EQ(ghost.getComponent<BoxCollider>(), nullptr);
    int checked = 0;
    for (int frame = 0; frame < 240; ++frame) {
        game.step();
        if (!flyer().flying()) continue;
        const GhostSample expected = kept.at(flyer().seconds());
        const Vec3 at = ghost.transform().position();
        EXPECT_NEAR(at.z, expected.z, 1e-4f);
        EXPECT_NEAR(at.y, expected.y, 1e-4f);
        EXPECT_NEAR(at.x, flyer().sideOffset, 1e-4f);
        EXPECT_TRUE(ghostLook().visible);
        EXPECT_LT(ghostLook().sharedMaterial()->color.a, 1.0f) << "drawn see-through";
        EXPECT_EQ(ghostLook().sharedMaterial()->name.find(expected.green ? "Green" : "Bluea") != std::string::npos ||
                      ghostLook().sharedMaterial()->name.find(expected.green ? "Red" : "Orange") != std::string::npos,
                  true)
            << ghostLook().sharedMaterial()->name;
        ++checked;
    }
    EXPECT_GT(checked, 150);
    EXPECT_GT(flyer().seconds(), 2.5);  // until the run, flown by nobody, fell into its first gap
}

TEST_F(GhostTest, TheSettingsTurnItOff) {
    engine().runStats().flew(3, 40, wavyTrack(1500).encode());
    PlayerSettings off = engine().settings().current();
    off.ghost = false;
    engine().settings().change(off);
    startRun(3);
    untilLive();
    game.step(60);
    EXPECT_FALSE(ghostLook().visible);
}

// The pilot flies level 3 twice: once with no ghost, which keeps its track, and once
// beside that ghost; the two flights are the same frame by frame, as are the points.
TEST(GhostFlight, NeverTouchesTheLiveRun) {
    struct Flight {
        std::vector<Vec3> positions;
        int points = 0;
        std::vector<std::uint8_t> ghost;
        bool ghostFlew = false;
    };
    const auto fly = [](const std::vector<std::uint8_t>& ghost) {
        HeadlessGame run;
        installGame(run.engine().runtime());
        if (!ghost.empty()) run.engine().runStats().flew(3, 100, ghost);
        launchRun(run.engine().runtime(), {3, 0, 0});
        pilot::PilotPlan plan;
        plan.level = 3;
        plan.throughMenu = false;
        pilot::Pilot pilot(run.engine(), plan);
        Flight flight;
        for (int frame = 0; frame < 6000 && pilot.state() == pilot::PilotState::Working; ++frame) {
            pilot.act();
            run.step();
            if (const auto& ship = session(run.engine().runtime()).objplayer)
                flight.positions.push_back(ship->transform().position());
            if (GameObject* g = run.engine().scenes().activeScene()->find("Ghost"))
                flight.ghostFlew = flight.ghostFlew || g->getComponent<GhostFlyer>()->flying();
        }
        flight.points = run.engine().store().getInt("Mainscore");
        flight.ghost = run.engine().runStats().ghost(3);
        return flight;
    };
    const Flight first = fly({});
    ASSERT_FALSE(first.ghost.empty()) << "the clearing run keeps its track";
    EXPECT_FALSE(first.ghostFlew);
    const GhostTrack track = GhostTrack::decode(first.ghost);
    EXPECT_GT(track.samples.size(), 1500u);  // 32 s of steps
    const Flight second = fly(first.ghost);
    EXPECT_TRUE(second.ghostFlew);
    EXPECT_EQ(second.points, first.points);
    ASSERT_EQ(second.positions.size(), first.positions.size());
    for (std::size_t i = 0; i < first.positions.size(); ++i)
        ASSERT_EQ(second.positions[i], first.positions[i]) << "frame " << i;
}

}  // namespace
}  // namespace cf::game::test
