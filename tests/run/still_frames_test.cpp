// The frames the renderer's front end plans over a run: a still panel over a
// stopped run (pause, game over) is planned as the frame before, so the window
// shows it from a copy; a frame in flight keeps its sky and leaves out what lies
// past the fog, its track merged once. Prints the flight frame's primitives and
// draws as a `render_figures` line.
#include <cstdio>

#include "engine/render/frame_list.h"
#include "run_fixture.h"
#include "scenes/pause_request.h"

namespace cf::game::test {
namespace {

struct StillFramesTest : RunTest {
    StillFramesTest() { game.renderer().planFrames(); }
    const FrameList& plan() {
        const FrameList* frame = game.renderer().lastPlan();
        EXPECT_TRUE(frame);
        return *frame;
    }
    // Two frames alike keep a copy; from the third on the window shows it.
    void expectStill(const char* panel) {
        SCOPED_TRACE(panel);
        game.step(2);
        for (int frame = 0; frame < 30; ++frame) {
            game.step();
            ASSERT_TRUE(plan().sameAsLast) << "frame " << frame;
        }
        EXPECT_TRUE(plan().sceneDrawn) << "the stopped run is seen under the panel";
    }
};

TEST_F(StillFramesTest, APausedRunAndItsGameOverAreStillFrames) {
    startRun(30);
    untilLive();
    game.step(30);
    EXPECT_FALSE(plan().sameAsLast) << "in flight";
    pauseLiveRun(engine().runtime());
    ASSERT_EQ(timeScale(), 0.0f);
    expectStill("pause");
    controller().btnpausegame();  // resume: the run moves again
    game.step(2);
    EXPECT_FALSE(plan().sameAsLast);
    ASSERT_TRUE(driver.runUntil([&] { return ship().GAME->activeSelf(); }, 60 * 60)) << "no input ends the run";
    game.step(120);  // the panel's own show settles
    expectStill("game over");
}

// An early level and the last.
struct FlightFrameTest : StillFramesTest, ::testing::WithParamInterface<int> {};

TEST_P(FlightFrameTest, KeepsItsSkyAndLeavesOutWhatLiesPastTheFog) {
    const int level = GetParam();
    startRun(level);
    untilLive();
    game.step(60);
    const FrameList& flight = plan();
    ASSERT_TRUE(flight.sceneDrawn);
    EXPECT_FALSE(flight.sameAsLast);
    EXPECT_TRUE(flight.skySameAsLast) << "the chase camera flies on without turning";
    EXPECT_GT(flight.pastFog, 0);
    const float fogEnd = flight.view.fog.y;
    for (const MeshBatch& batch : flight.meshBatches)
        for (std::size_t i = batch.first; i < batch.first + batch.count; ++i) {
            const Vec3 at = Vec3(flight.instances[i].model[3]);
            // A kept instance's sphere reaches into the fog; its centre is at most
            // its radius past the end (the track's pieces are a few metres).
            EXPECT_LT(glm::length(at - flight.view.eye), fogEnd + 200.0f) << batch.mesh->name;
        }
    // The track's pieces come merged, made once for the level and not again in flight.
    EXPECT_FALSE(flight.staticBatches.empty());
    for (const StaticBatch& batch : flight.staticBatches) {
        EXPECT_LT(glm::length(batch.mesh->centre - flight.view.eye) - batch.mesh->radius, fogEnd);
        EXPECT_GT(batch.indexCount, 0u);
    }
    const long merges = flight.staticMerges;
    EXPECT_EQ(merges, 1) << "the level's pieces are merged once, painted for the run";

    const int drawCalls = flight.drawCalls();
    std::printf(
        "render_figures level %d flight: %ld primitives (%ld with the sky drawn; sky %ld, meshes %ld), %d draw calls "
        "(%zu static, %zu instanced), %d instances of %d culled, %d past the fog, merged %ld times\n",
        level, flight.primitives(), flight.primitivesWithSky(), kSkyTriangles, flight.meshTriangles, drawCalls,
        flight.staticBatches.size(), flight.meshBatches.size(), flight.culledInstances(), flight.meshInstances,
        flight.pastFog, merges);
    game.step(10);  // on in flight (with no input, a run of level 2 ends soon after)
    EXPECT_FALSE(plan().sameAsLast);
    EXPECT_EQ(plan().staticMerges, merges) << "merged again in flight";
    EXPECT_TRUE(plan().skyFromCopy);
    EXPECT_EQ(plan().primitives(), plan().primitivesWithSky() - kSkyTriangles);
}

INSTANTIATE_TEST_SUITE_P(Levels, FlightFrameTest, ::testing::Values(2, 30));

// Level 1's instruction panel waits over a scene whose props keep turning, so its
// frames are drawn; the camera waits too, so the sky comes from its copy.
TEST_F(StillFramesTest, TheFirstLevelsInstructionsShowTheTurningPropsOverTheSkysCopy) {
    startRun(1);
    game.step(2);
    ASSERT_TRUE(driver.runUntil([&] { return ship().panelinstruction->activeSelf(); }, 120));
    game.step(60);  // the fade-in over
    for (int frame = 0; frame < 10; ++frame) {
        game.step();
        EXPECT_FALSE(plan().sameAsLast) << "frame " << frame;
        EXPECT_TRUE(plan().skyFromCopy) << "frame " << frame;
    }
}

}  // namespace
}  // namespace cf::game::test
