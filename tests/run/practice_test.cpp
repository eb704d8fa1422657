// A practice run: a crash or a fall takes the ship back to the last checkpoint at
// once, in the colour of the block there and at the run's speed, with the music
// going on; and nothing of it is kept.
#include <gtest/gtest.h>

#include "content/level_data.h"
#include "content/practice_checkpoints.h"
#include "gameplay/PracticeRun.h"
#include "platform/audio.h"
#include "platform/kv_store.h"
#include "platform/run_stats.h"
#include "platform/ui.h"
#include "run/run_fixture.h"
#include "scenes/gameplay_tuning.h"

namespace cf::game::test {
namespace {

struct PracticeTest : RunTest {
    PracticeRun& practice() { return *driver.get("PracticeRun").getComponent<PracticeRun>(); }
    const std::vector<Checkpoint>& checkpoints(int level) {
        return practice().checkpointsByLevel.at(static_cast<std::size_t>(level - 1));
    }
    void startPractice(int level) {
        session().isPracticeRun = true;
        startRun(level);
        untilLive();
    }
    // The ship above the block at `z` a little way on, then falling off the world.
    void fallAt(float z) {
        placeShip({0.0f, -5.0f, z});
        game.step(3);
    }
    // Every stored key with its type and value, one line each.
    std::string storeText() {
        std::string text;
        for (const StoredEntry& e : store().entries())
            text += e.key + '\t' + std::to_string(static_cast<int>(e.type)) + '\t' + std::to_string(e.intValue) + '\t' +
                    e.textValue + '\n';
        return text;
    }
    bool ended() { return ship().GAME->activeSelf() || ship().FINISH->activeSelf(); }
};

TEST_F(PracticeTest, ACrashPutsTheShipAtTheLastCheckpointInItsBlocksColourAtTheRunsSpeed) {
    startPractice(12);
    const std::vector<Checkpoint>& all = checkpoints(12);
    ASSERT_GE(all.size(), 4u);
    EXPECT_TRUE(driver.get("practicelabel").activeSelf());
    EXPECT_TRUE(driver.get("checkpoint 1").activeSelf()) << "a practice shows its gates";
    AudioSource& music = *driver.get("runmusic").getComponent<AudioSource>();
    ASSERT_TRUE(music.isPlaying());
    for (std::size_t i = 1; i < 4; ++i) {
        SCOPED_TRACE("checkpoint " + std::to_string(i));
        const Checkpoint& back = all[i];
        fallAt(back.z + 20.0f);  // past it, short of the next
        EXPECT_FALSE(ended()) << "a practice does not end at a fall";
        EXPECT_EQ(practice().restarts(), static_cast<int>(i));
        const Vec3 at = ship().transform().position();
        EXPECT_NEAR(at.z, back.z, 1.0f);
        EXPECT_NEAR(at.y, back.top + 0.5f, 0.6f);
        EXPECT_EQ(model().tag(), back.colour == TrackPiece::Built::Green ? "green" : "blue");
        // Flying on at the run's speed: 15 m in the next second, still in the run.
        const float z0 = ship().transform().position().z;
        game.step(60);
        EXPECT_NEAR(ship().transform().position().z - z0, tuning::kMoveSpeed, 0.3f);
        EXPECT_FALSE(ended());
        EXPECT_TRUE(music.isPlaying()) << "the music goes on";
    }
    // A crash into an obstacle goes back too.
    const std::vector<GameObject*> obstacles = tagged("destroysip");
    ASSERT_FALSE(obstacles.empty());
    const Vec3 obstacle = obstacles.back()->transform().position();
    placeShip(obstacle);
    game.step(3);
    EXPECT_FALSE(ended());
    EXPECT_LT(ship().transform().position().z, obstacle.z);
    EXPECT_EQ(ship().endCause, RunEndCause::None);
}

TEST_F(PracticeTest, APracticeWithCrashesAndAFinishKeepsNothing) {
    // The progress as a first menu start leaves it, the lock maps seeded.
    session().common.savePlayerData();
    session().common.getPlayerData();
    session().common.saveShipData();
    session().common.getShipData();
    store().setInt("Mainscore", 1234);
    engine().runStats().startAttempt(7);
    engine().runStats().reach(7, 41);
    const std::string storeBefore = storeText();
    const LevelRunRecord recordBefore = engine().runStats().record(7);
    const int adsBefore = session().adscounter;
    startPractice(7);
    EXPECT_EQ(session().adscounter, adsBefore) << "no ad counter";
    for (float z : {60.0f, 140.0f, 260.0f}) fallAt(z);
    placeShip(tagged("star").at(0)->transform().position());
    game.step(3);
    const Vec3 gate = tagged("Finish").at(0)->transform().position();
    placeShip({0.0f, gate.y, gate.z - 2.0f});
    ASSERT_TRUE(driver.runUntil([&] { return ship().trialthankyoupanel->activeSelf(); }, 120));
    game.step(30);
    EXPECT_EQ(driver.get("trialthankyoupanel title").getComponent<Label>()->text, "PRACTICE DONE");
    EXPECT_EQ(practice().restarts(), 3);
    EXPECT_EQ(storeText(), storeBefore);
    EXPECT_EQ(engine().runStats().record(7), recordBefore);
    EXPECT_EQ(engine().runStats().stars(7), 0u);
    EXPECT_EQ(session().practiceBest[7], 100) << "the practice's own best, for this session only";
}

TEST_F(PracticeTest, ANormalRunShowsNoGatesAndEndsAtACrash) {
    startRun(12);
    untilLive();
    EXPECT_FALSE(driver.get("practicelabel").activeSelf());
    EXPECT_TRUE(tagged("star").size() == 3u);
    fallAt(100.0f);
    ASSERT_TRUE(driver.runUntil([&] { return ship().GAME->activeSelf(); }, 600));
    EXPECT_EQ(ship().endCause, RunEndCause::Fell);
}

TEST(PracticeCheckpoints, StandOnABlockEveryFewSecondsOfEveryLevel) {
    for (const LevelData& level : builtInLevels()) {
        SCOPED_TRACE("level " + std::to_string(level.number));
        const std::vector<Checkpoint> all =
            practiceCheckpoints(level, tuning::kMoveSpeed, tuning::kShipStart.z, tuning::kShipCollider.z / 2);
        ASSERT_FALSE(all.empty());
        EXPECT_EQ(all.front().z, tuning::kShipStart.z);
        const float seconds = (level.finishZ - tuning::kShipStart.z) / tuning::kMoveSpeed;
        EXPECT_GE(all.size(), static_cast<std::size_t>(seconds / 16.0f)) << "about one every 8-12 s";
        for (std::size_t i = 1; i < all.size(); ++i) {
            const float apart = (all[i].z - all[i - 1].z) / tuning::kMoveSpeed;
            EXPECT_GE(apart, kCheckpointMinSeconds);
            EXPECT_LE(apart, 16.0f);
            EXPECT_LT(all[i].z, level.finishZ);
        }
    }
}

}  // namespace
}  // namespace cf::game::test
