// The frame trace's phase of a frame (bench/run counts a level's frames in flight by
// it): a run from its countdown through flight, a pause and back, to its end panel.
#include <string>

#include "app/run_phase.h"
#include "run/run_fixture.h"
#include "scenes/pause_request.h"

namespace cf::game::test {
namespace {

struct RunPhaseTest : RunTest {
    std::string phase() { return app::framePhase(engine().runtime()); }
};

TEST_F(RunPhaseTest, FollowsARunFromItsCountdownToItsEndPanel) {
    game.step();
    EXPECT_EQ(phase(), "menu");
    startRun(2);
    EXPECT_EQ(phase(), "countdown");
    untilLive();
    EXPECT_EQ(phase(), "flight");
    game.step();  // the ship shows the pause button on its first live frame
    pauseLiveRun(engine().runtime());
    game.step();
    EXPECT_EQ(phase(), "paused");
    controller().btnpausegame();  // the panel's Resume
    game.step();
    EXPECT_EQ(phase(), "flight");
    // With no input the ship flies into the first thing in its way.
    ASSERT_TRUE(driver.runUntil([this] { return phase() != "flight"; }, 60 * 120));
    EXPECT_EQ(phase(), "game-over");
    EXPECT_STREQ(app::runOutcome(&ship()), "game over");
}

}  // namespace
}  // namespace cf::game::test
