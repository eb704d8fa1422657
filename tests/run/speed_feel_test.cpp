// What a run does to feel fast, flown by fixed steps on level 2: the view widens
// in the air, holds, and comes back after the landing, the engine's pitch follows the
// flight, streaks of dust stream past at the ship's speed; and none of it moves a still
// screen (a pause mid-air is planned as the frame before).
#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/render/frame_list.h"
#include "gameplay/AirView.h"
#include "gameplay/EnginePitch.h"
#include "platform/camera.h"
#include "run_fixture.h"
#include "scenes/gameplay_tuning.h"
#include "scenes/pause_request.h"
#include "scenes/run_worlds.h"
#include "scenes/speed_parts.h"

namespace cf::game::test {
namespace {

struct Sample {
    float height, fieldOfView, pitch;
};

struct SpeedFeelTest : RunTest {
    SpeedFeelTest() { game.renderer().planFrames(); }
    Camera& camera() { return *engine().scenes().activeScene()->find("Main Camera")->getComponent<Camera>(); }
    float pitch() { return ship().enginesound->pitch(); }
    Sample sample() { return {ship().transform().position().y, camera().fieldOfViewDegrees, pitch()}; }
    const FrameList& plan() { return *game.renderer().lastPlan(); }
    // The dust's specks in the last planned frame, told by their colour (that of
    // the world of `level`).
    std::vector<ParticleInstance> dust(int level = 2) {
        const Color tint = speedDustColour(look::runWorld(level));
        std::vector<ParticleInstance> specks;
        for (const ParticleInstance& p : plan().particles)
            if (p.color.r == tint.r && p.color.g == tint.g && p.color.b == tint.b) specks.push_back(p);
        return specks;
    }
    // From going live: half a second on the ground, then the jump held for half a
    // second and a second more; a sample after every frame.
    std::vector<Sample> flyAJump(int groundFrames = 30) {
        std::vector<Sample> path;
        for (int i = 0; i < groundFrames; ++i) {
            game.step();
            path.push_back(sample());
        }
        driver.keyDown(Key::Space);
        for (int i = 0; i < 30; ++i) {
            game.step();
            path.push_back(sample());
        }
        driver.keyUp(Key::Space);
        for (int i = 0; i < 60; ++i) {
            game.step();
            path.push_back(sample());
        }
        return path;
    }
};

TEST_F(SpeedFeelTest, TheViewWidensInTheAirHoldsAndEasesBackAfterTheLanding) {
    startRun(2);
    untilLive();
    const float ground = camera().fieldOfViewDegrees;
    EXPECT_EQ(ground, 60.0f) << "at rest the view is the scene's own";
    const std::vector<Sample> path = flyAJump();
    const auto top = std::max_element(path.begin(), path.end(),
                                      [](const Sample& a, const Sample& b) { return a.height < b.height; });
    const auto widest = std::max_element(
        path.begin(), path.end(), [](const Sample& a, const Sample& b) { return a.fieldOfView < b.fieldOfView; });
    ASSERT_GT(top->height, path.front().height + 2.0f) << "the ship never jumped";
    int held = 0;
    for (std::size_t i = 1; i < path.size(); ++i)
        held += path[i].fieldOfView == widest->fieldOfView && path[i - 1].fieldOfView == widest->fieldOfView;
    std::printf(
        "air view: %.2f degrees on the ground, %.2f in the air (held for %d frames), %.2f a second after "
        "the top\n",
        ground, widest->fieldOfView, held, path.back().fieldOfView);
    EXPECT_EQ(path[29].fieldOfView, ground) << "no widening before the take-off";
    EXPECT_EQ(widest->fieldOfView, ground + 5.0f);
    EXPECT_GE(held, 15) << "the view holds while the ship flies";
    EXPECT_EQ(path.back().fieldOfView, ground) << "back after the landing";
    // Smooth: no frame changes the view by more than half a degree.
    for (std::size_t i = 1; i < path.size(); ++i)
        EXPECT_LE(std::abs(path[i].fieldOfView - path[i - 1].fieldOfView), 0.5f) << "frame " << i;
}

TEST_F(SpeedFeelTest, WhileTheWiderViewHoldsTheSkyIsSeenAsBefore) {
    startRun(2);
    untilLive();
    game.step(30);
    driver.keyDown(Key::Space);
    int kept = 0, held = 0;
    for (int i = 0; i < 40; ++i) {
        const float before = camera().fieldOfViewDegrees;
        game.step();
        if (camera().fieldOfViewDegrees != before || before == 60.0f) continue;
        ++held;
        kept += plan().skySameAsLast;
    }
    driver.keyUp(Key::Space);
    ASSERT_GT(held, 10);
    EXPECT_EQ(kept, held);
}

TEST_F(SpeedFeelTest, APauseInTheAirHoldsTheWiderViewStill) {
    startRun(2);
    untilLive();
    game.step(30);
    driver.keyDown(Key::Space);
    game.step(12);  // climbing, the view widening
    const float wide = camera().fieldOfViewDegrees;
    ASSERT_GT(wide, 61.0f);
    ASSERT_LT(wide, 65.0f);
    pauseLiveRun(engine().runtime());
    ASSERT_EQ(timeScale(), 0.0f);
    game.step(2);
    for (int frame = 0; frame < 30; ++frame) {
        game.step();
        ASSERT_TRUE(plan().sameAsLast) << "frame " << frame;
    }
    EXPECT_EQ(camera().fieldOfViewDegrees, wide);
    driver.keyUp(Key::Space);
}

TEST_F(SpeedFeelTest, TheEnginesPitchRisesInTheAirDipsAtTheLandingAndSinksIntoAGap) {
    startRun(2);
    untilLive();
    EXPECT_EQ(pitch(), 1.0f);
    const std::vector<Sample> path = flyAJump();
    const auto top = std::max_element(path.begin(), path.end(),
                                      [](const Sample& a, const Sample& b) { return a.height < b.height; });
    const auto highest =
        std::max_element(path.begin(), path.end(), [](const Sample& a, const Sample& b) { return a.pitch < b.pitch; });
    const auto lowest =
        std::min_element(top, path.end(), [](const Sample& a, const Sample& b) { return a.pitch < b.pitch; });
    std::printf("engine pitch: %.3f on the ground, %.3f at the highest (%.2f m up), %.3f at the landing, %.3f after\n",
                path[29].pitch, highest->pitch, highest->height - path.front().height, lowest->pitch,
                path.back().pitch);
    EXPECT_EQ(path[29].pitch, 1.0f) << "as made on the ground";
    EXPECT_GT(highest->pitch, 1.1f);
    EXPECT_LT(highest->pitch, 1.2f);
    EXPECT_LT(lowest->pitch, 0.96f) << "the landing bogs it down";
    EXPECT_NEAR(path.back().pitch, 1.0f, 0.01f) << "and it comes back";
    // Over the first gap (z 40.5 to 45) without a jump: it sinks as the ship drops.
    while (ship().transform().position().z < 44.0f && ship().endCause == RunEndCause::None) game.step();
    ASSERT_EQ(ship().endCause, RunEndCause::None);
    float deepest = 1.0f;
    for (int i = 0; i < 30 && ship().endCause == RunEndCause::None; ++i) {
        game.step();
        deepest = std::min(deepest, pitch());
    }
    std::printf("engine pitch into the gap: down to %.3f\n", deepest);
    EXPECT_LT(deepest, 0.9f);
}

TEST_F(SpeedFeelTest, DustStreamsPastAtTheShipsSpeedOnlyWhileTheRunIsLive) {
    startRun(2);
    game.step(30);
    EXPECT_TRUE(dust().empty()) << "nothing before the run is live";
    untilLive();
    game.step(120);  // past a speck's life: as many are made as go
    const std::vector<ParticleInstance> before = dust();
    const Vec3 eye = plan().view.eye;
    std::printf("speed dust: %zu specks (%zu triangles) of about %d\n", before.size(), 2 * before.size(),
                kSpeedDustSpecks);
    EXPECT_GE(before.size(), static_cast<std::size_t>(kSpeedDustSpecks) / 2);
    EXPECT_LE(before.size(), static_cast<std::size_t>(kSpeedDustSpecks) + 8);
    // Ahead of the camera, beside or over the track and not on it.
    for (const ParticleInstance& p : before) {
        const Vec3 at = Vec3(p.centreSize);
        EXPECT_GT(at.z, eye.z - 1.0f);
        EXPECT_TRUE(std::abs(at.x) > tuning::kTrackWidth / 2 || at.y > 2.5f) << at.x << " " << at.y;
    }
    // A frame on the specks hang where they were made: the camera closes on them at the ship's speed.
    game.step();
    const float closing = eye.z + tuning::kMoveSpeed / 60.0f - plan().view.eye.z;
    EXPECT_NEAR(closing, 0.0f, 0.02f) << "the camera went on at the ship's speed";
    std::size_t still = 0;
    for (const ParticleInstance& p : dust())
        for (const ParticleInstance& q : before)
            if (glm::length(Vec3(p.centreSize) - Vec3(q.centreSize)) < 1e-4f) ++still;
    EXPECT_GE(still, before.size() * 3 / 4) << "most specks stayed where they were (some aged out, a few are new)";
    // Paused: the specks stand still with everything else.
    pauseLiveRun(engine().runtime());
    game.step(3);
    const std::vector<ParticleInstance> paused = dust();
    game.step(10);
    ASSERT_EQ(dust().size(), paused.size());
    for (std::size_t i = 0; i < paused.size(); ++i) EXPECT_EQ(dust()[i].centreSize, paused[i].centreSize);
}

// In each world the streaks wear a light version of its trim, and they are gone
// before they come near the camera, where a dash's specks would show apart as dots.
TEST_F(SpeedFeelTest, EachWorldsStreaksWearItsTrimAndFadeBeforeTheCamera) {
    std::vector<Color> tints;
    for (int level : {2, 12, 22}) {
        SCOPED_TRACE(level);
        const look::RunWorld& world = look::runWorld(level);
        const Color tint = speedDustColour(world);
        for (int c = 0; c < 3; ++c) EXPECT_GE(tint[c], world.trim.color[c]) << "lighter than the trim";
        EXPECT_GT(tint.r + tint.g + tint.b, world.trim.color.r + world.trim.color.g + world.trim.color.b + 0.3f);
        tints.push_back(tint);
        startRun(level);
        untilLive();
        // Every frame of the flight until the run ends (the ship left alone falls
        // into a gap sooner or later) or two seconds, longer than a speck lives.
        std::size_t most = 0;
        float nearest = 1e9f;
        int frames = 0;
        for (; frames < 120 && ship().endCause == RunEndCause::None; ++frames) {
            game.step();
            const std::vector<ParticleInstance> specks = dust(level);
            most = std::max(most, specks.size());
            for (const ParticleInstance& p : specks) nearest = std::min(nearest, p.centreSize.z - plan().view.eye.z);
        }
        std::printf("level %d streaks over %d live frames: up to %zu specks, the nearest %.1f m ahead of the camera\n",
                    level, frames, most, static_cast<double>(nearest));
        EXPECT_GE(frames, 90);
        EXPECT_GE(most, static_cast<std::size_t>(kSpeedDustSpecks) / 2) << "the streaks are this world's";
        EXPECT_GT(nearest, 8.0f) << "no speck near the camera";
    }
    EXPECT_NE(tints[0], tints[1]);
    EXPECT_NE(tints[1], tints[2]);
    EXPECT_NE(tints[0], tints[2]);
}

}  // namespace
}  // namespace cf::game::test
