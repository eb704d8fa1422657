// The run's stars: taken by flying through them, shown and sounded at once, kept
// by the run records only when the run clears, and worth no points.
#include <gtest/gtest.h>

#include <bit>

#include "gameplay/RunStars.h"
#include "platform/audio.h"
#include "platform/run_stats.h"
#include "platform/ui.h"
#include "run/run_fixture.h"

namespace cf::game::test {
namespace {

struct RunStarsTest : RunTest {
    RunStats& records() { return engine().runStats(); }
    std::vector<GameObject*> stars() { return tagged("star"); }  // the shown ones of the flown track
    RunStars& runStars() { return *ship().gameObject().getComponent<RunStars>(); }
    Color icon(int i) { return driver.get("star icon " + std::to_string(i)).getComponent<Image>()->color; }
    // Puts the ship in the middle of the shown star at `z`, one physics step.
    void flyThrough(GameObject& star) {
        placeShip(star.transform().position());
        game.step();
    }
    void clear() {
        GameObject& gate = *tagged("Finish").at(0);
        const Vec3 at = gate.transform().position();
        placeShip({0.0f, at.y, at.z - 2.0f});
        ASSERT_TRUE(driver.runUntil([&] { return ship().FINISH->activeSelf(); }, 120));
        game.step();
    }
};

TEST_F(RunStarsTest, AStarTakenShowsAndSoundsAtOnceAndIsKeptOnlyByAClearingRun) {
    startRun(5);
    untilLive();
    std::vector<GameObject*> shown = stars();
    ASSERT_EQ(shown.size(), 3u);
    const Color open = icon(1);
    GameObject& second = *shown[1];
    flyThrough(second);
    EXPECT_FALSE(second.activeSelf()) << "a taken star is gone from the track";
    EXPECT_EQ(runStars().taken(), 0b010u);
    EXPECT_NE(icon(1), open) << "the HUD lights the star";
    EXPECT_EQ(icon(0), open);
    EXPECT_TRUE(driver.get("starsound").getComponent<AudioSource>()->isPlaying());
    EXPECT_EQ(records().stars(5), 0u) << "nothing is kept before the run clears";
    clear();
    EXPECT_EQ(records().stars(5), 0b010u);

    // A run that takes the other two and crashes keeps none of them.
    driver.click("btnClearedRetry");
    game.step(2);
    untilLive();
    shown = stars();
    ASSERT_EQ(shown.size(), 3u) << "every star is back for the next run";
    flyThrough(*shown[0]);
    game.step(10);
    flyThrough(*shown[2]);
    EXPECT_EQ(runStars().taken(), 0b101u);
    placeShip({0.0f, -5.0f, shown[2]->transform().position().z});  // below the track: a fall
    ASSERT_TRUE(driver.runUntil([&] { return ship().GAME->activeSelf(); }, 600));
    game.step(2);
    EXPECT_EQ(records().stars(5), 0b010u);
    EXPECT_EQ(records().starTotal(), 1);
}

TEST_F(RunStarsTest, TrialRunsKeepNoStars) {
    startRun(6);
    session().isTrialLevel = true;
    untilLive();
    flyThrough(*stars().at(0));
    EXPECT_EQ(runStars().taken(), 0b001u);
    const Vec3 gate = tagged("Finish").at(0)->transform().position();
    placeShip({0.0f, gate.y, gate.z - 2.0f});
    ASSERT_TRUE(driver.runUntil([&] { return ship().trialthankyoupanel->activeSelf(); }, 120));
    game.step(2);
    EXPECT_EQ(records().stars(6), 0u);
}

TEST(RunRecords, TheStarsOfTheBestRunAreKeptAndAResetForgetsThem) {
    MemoryRunStats records;
    records.clearedWithStars(3, 0b001u);
    records.clearedWithStars(3, 0b100u);  // as many: the first stays
    EXPECT_EQ(records.stars(3), 0b001u);
    records.clearedWithStars(3, 0b110u);
    EXPECT_EQ(records.stars(3), 0b110u);
    records.clearedWithStars(3, 0b000u);
    EXPECT_EQ(records.stars(3), 0b110u);
    records.clearedWithStars(9, 0b111u);
    EXPECT_EQ(records.starTotal(), 5);
    const unsigned long before = records.revision();
    records.forgetAll();
    EXPECT_EQ(records.starTotal(), 0);
    EXPECT_EQ(records.stars(9), 0u);
    EXPECT_GT(records.revision(), before);
}

}  // namespace
}  // namespace cf::game::test
