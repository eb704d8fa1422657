// The end panels' share of the track and attempt number, and the run records
// they come from.
#include <gtest/gtest.h>

#include "gameplay/RunProgress.h"
#include "platform/run_stats.h"
#include "platform/ui.h"
#include "run/run_fixture.h"

namespace cf::game::test {
namespace {

// Follows a run's progress from the ship's flight into the stored record of its level, and from
// there into the text on the end panels. Runs end by crashing or by being placed before the finish
// gate, and the label is compared with the record. The last test drives the record store alone,
// without a game.
struct RunProgressTest : RunTest {
    RunStats& records() { return engine().runStats(); }
    std::string label(std::string_view name) { return driver.get(name).getComponent<Label>()->text; }
    GameObject& finishGate() { return *tagged("Finish").at(0); }
    void flyUntilTheRunEnds() {
        untilLive();
        // 2400 frames are 40 seconds at the headless game's 1/60 s per frame; either end panel
        // stops the wait.
        ASSERT_TRUE(driver.runUntil([&] { return ship().GAME->activeSelf() || ship().FINISH->activeSelf(); }, 2400))
            << "the run never ended";
        // One more frame passes after the panel appears before callers read its label.
        game.step();
    }
};

TEST_F(RunProgressTest, GameOverShowsHowFarTheRunGotAndItsAttempt) {
    startRun(2);
    flyUntilTheRunEnds();  // with no input level 2 ends in its first gap
    ASSERT_TRUE(ship().GAME->activeSelf());
    // Taken from the record, so the expected text follows wherever the crash happens; only the
    // range 1 to 99 is fixed.
    const int percent = records().record(2).bestPercent;
    EXPECT_GT(percent, 0);
    EXPECT_LT(percent, 100);
    EXPECT_EQ(label("gameoverprogress"), "TRACK " + std::to_string(percent) + "%   ATTEMPT 1");
    EXPECT_EQ(records().record(2).attempts, 1);

    // The retry is the second attempt; the same crash is no new best.
    driver.click("btnRetry");
    game.step(2);
    flyUntilTheRunEnds();
    EXPECT_EQ(label("gameoverprogress"), "TRACK " + std::to_string(percent) + "%   ATTEMPT 2");
    EXPECT_EQ(records().record(2), (LevelRunRecord{2, percent}));
    EXPECT_EQ(records().record(3), LevelRunRecord{}) << "other levels untouched";
}

TEST_F(RunProgressTest, AClearIsTheWholeTrack) {
    // An earlier attempt that reached 40 is put in first, so this run must count as attempt 2 and
    // raise the best from 40 to 100.
    records().startAttempt(5);
    records().reach(5, 40);
    startRun(5);
    untilLive();
    const Vec3 gate = finishGate().transform().position();
    // placeShip keeps the velocity, so the live ship flies the last 2 units through the gate
    // itself.
    placeShip({0.0f, gate.y, gate.z - 2.0f});
    ASSERT_TRUE(driver.runUntil([&] { return ship().FINISH->activeSelf(); }, 120));
    game.step();
    EXPECT_EQ(label("clearedprogress"), "TRACK 100%   ATTEMPT 2");
    EXPECT_EQ(records().record(5), (LevelRunRecord{2, 100}));
}

TEST_F(RunProgressTest, TrialRunsCountForNothing) {
    // startRun would step two frames before the flag could be raised, so the launch is done by
    // hand with a single frame first.
    launchRun(engine().runtime(), {4, 0, 0});
    game.step(1);
    session().isTrialLevel = true;  // raised after the switch, as the menu's trial does
    game.step(2);
    EXPECT_EQ(records().record(4), LevelRunRecord{});
    EXPECT_EQ(driver.get("RunProgress").getComponent<RunProgress>()->attempt(), 0);
}

TEST(RunRecords, AttemptsCountUpAndOnlyABetterShareIsKept) {
    MemoryRunStats records;
    EXPECT_EQ(records.startAttempt(7), 1);
    EXPECT_EQ(records.startAttempt(7), 2);
    records.reach(7, 35);
    // A lower share after 35 leaves the best at 35.
    records.reach(7, 20);
    EXPECT_EQ(records.record(7), (LevelRunRecord{2, 35}));
    // Shares are clamped to 0 to 100: 250 is kept as 100, and -5 below as 0.
    records.reach(7, 250);
    EXPECT_EQ(records.record(7).bestPercent, 100);
    records.reach(8, -5);
    EXPECT_EQ(records.record(8).bestPercent, 0);
}

}  // namespace
}  // namespace cf::game::test
