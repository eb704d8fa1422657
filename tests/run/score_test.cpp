// The time score on its label and the points a run adds to "Mainscore".
#include <climits>

#include "run_fixture.h"

namespace cf::game::test {
namespace {

// The points are ship factor times level times whole seconds: 2 * 7 * 23 = 322, while the label
// rounds 23.8 up to 24.
TEST_F(RunTest, ShipFourOnLevelSevenAfter23Point8SecondsShows24AndEarns322) {
    startRun(7, 4, 0);
    untilLive();
    // The step adds one frame's time before the label is written, so that frame is taken off
    // first.
    session().scorecounter = 23.8f - engine().time().deltaTime();
    game.step();
    EXPECT_EQ(ship().Scoretext->text, "24");
    session().scorecounter = 23.8f;
    ship().scoresave();
    EXPECT_EQ(session().calculationfactor, 322);
    EXPECT_EQ(store().getInt("Mainscore"), 322);
    EXPECT_TRUE(logged("Score before= 0"));
    EXPECT_TRUE(logged("Score after= 322"));
}

// Both ends of each factor's range: ships 0 and 1 earn 1, 2 to 6 earn 2, 7 and up to 12 earn 3.
TEST_F(RunTest, ShipFactorsAtTheirBounds) {
    const std::pair<int, int> factorOf[] = {{0, 1}, {1, 1}, {2, 2}, {6, 2}, {7, 3}, {12, 3}};
    for (auto [shipIndex, factor] : factorOf) {
        SCOPED_TRACE(shipIndex);
        installGame(engine().runtime());
        // Points add to the stored total, so each ship must start from an empty store for the
        // exact check below.
        store().deleteAll();
        startRun(3, shipIndex, 0);
        session().scorecounter = 10.9f;  // whole seconds only: 10
        ship().scoresave();
        EXPECT_EQ(ship().shipfactor, factor);
        EXPECT_EQ(store().getInt("Mainscore"), factor * 3 * 10);
    }
}

TEST_F(RunTest, LabelRoundsWhilePointsUseWholeSeconds) {
    startRun(1);
    // Level 1 holds the run behind its tutorial; closing the panel and zeroing the countdown lets
    // the score run at once.
    ship().paneltutorial->setActive(false);
    session().countdown = 0.0f;
    session().scorecounter = 12.6f - engine().time().deltaTime();
    game.step();
    EXPECT_EQ(ship().Scoretext->text, "13");
    session().scorecounter = 12.6f;
    ship().scoresave();
    EXPECT_EQ(store().getInt("Mainscore"), 12);
}

TEST_F(RunTest, ARunEndedBeforeTheCountdownScoresNothingButIsStillSavedAndReported) {
    startRun(5);
    game.step(10);
    placeShip({0.0f, -5.0f, 0.0f});
    game.step(3);
    EXPECT_TRUE(logged("Score before= 0"));
    EXPECT_TRUE(logged("Score after= 0"));
    // The total stays 0, so only the key's presence shows that it was written.
    EXPECT_TRUE(store().hasKey("Mainscore"));
    // The offline game service answers every report with a failure line.
    EXPECT_TRUE(logged("Request to report score to leaderboard with GID ffailed. = Highest Points"));
}

TEST_F(RunTest, TotalStopsAtTheLargestValueInsteadOfWrapping) {
    // Room for 5 more points, while level 10 at 50 seconds earns at least 500.
    store().setInt("Mainscore", INT32_MAX - 5);
    startRun(10);
    session().scorecounter = 50.0f;
    ship().scoresave();
    EXPECT_EQ(store().getInt("Mainscore"), INT32_MAX);
}

}  // namespace
}  // namespace cf::game::test
