// How runs end: wrong colour, obstacle, fall, finish and the trial's thank-you.
#include "run_fixture.h"

namespace cf::game::test {
namespace {

// Ends real runs by moving the ship's body and letting the game's own contact and height checks do
// the rest, then reads the panels, sounds, log, time scale and store. The helpers find a piece of
// the track and put the ship a little above it, or above the block it already stands on. Tests
// then step until a log line or panel shows that the run has ended. Log and store outlive a run,
// so a test that plays several independent runs resets the class-wide values, installs the game
// again and, where it counts or compares them, empties both.
struct OutcomeTest : RunTest {
    // A piece of the active track with this tag whose painted material is `material`
    // (any when empty).
    GameObject& piece(const char* tag, const std::string& material = {}) {
        // The name test comes second, so with an empty `material` the renderer is not touched and
        // the first tagged piece is returned. Finding nothing throws, which fails the test at once
        // instead of handing out a null piece.
        for (GameObject* o : tagged(tag))
            if (material.empty() || o->getComponent<MeshRenderer>()->sharedMaterial()->name == material) return *o;
        throw std::runtime_error(std::string("no ") + tag + " piece wearing " + material);
    }
    // Drops the ship from just above the middle of `target`.
    void dropOnto(GameObject& target) {
        // Half the world height above the centre is the top face. With a centre at y 0 and a
        // height of 1 the top is 0.5, and the ship starts at 1.1.
        const Vec3 top = target.transform().position() + Vec3(0.0f, target.transform().lossyScale().y * 0.5f, 0.0f);
        placeShip(top + Vec3(0.0f, 0.6f, 0.0f));
        // placeShip keeps the velocity, so it is cleared here; otherwise a ship still moving could
        // miss the piece.
        ship().rb->setVelocity(Vec3{0.0f});
    }
    // Lifts the ship a little where it stands on the start block, so it lands on it again.
    void dropInPlace() {
        placeShip(ship().transform().position() + Vec3(0.0f, 0.6f, 0.0f));
        ship().rb->setVelocity(Vec3{0.0f});
    }
    bool frozen() { return timeScale() == 0.0f; }
};

TEST_F(OutcomeTest, LandingOnTheOtherColourExplodesThenShowsGameOver) {
    startRun(2);  // red/orange: the green state is red
    game.step(30);
    // The switch comes before the drop because the start block matches the ship until then; the
    // new landing is what meets the wrong colour.
    driver.click("btncolor");  // now orange, over the red start block
    dropInPlace();
    ASSERT_TRUE(driver.runUntil([&] { return logged("3(in color not same)_MENU.isTrialLevel === False"); }, 60));
    EXPECT_FALSE(ship().gameObject().activeSelf());
    EXPECT_TRUE(ship().explosion->activeSelf());
    EXPECT_EQ(game.audio().count(AudioCall::Play, "explosionsound"), 1);
    // The pointer is checked with an ASSERT because the next line reads through it.
    ASSERT_NE(game.audio().last("failsound"), nullptr);
    EXPECT_EQ(game.audio().last("failsound")->delay, 1.0f);
    EXPECT_EQ(countLines("Score before= 0"), 1);
    EXPECT_EQ(ship().endCause, RunEndCause::WrongColour);
    // The crash itself leaves the panel hidden, so finding it shown after the wait proves that the
    // delayed call brought it up.
    EXPECT_FALSE(ship().GAME->activeSelf());
    // At 60 frames a second 1.5 s is 90 frames; five more leave room for the frame the call lands
    // on.
    game.step(95);  // the delayed game over, 1.5 s later, runs on the inactive ship
    EXPECT_TRUE(ship().GAME->activeSelf());
    EXPECT_TRUE(frozen());
    EXPECT_FALSE(controller().gobtngameplay->activeSelf());
}

TEST_F(OutcomeTest, LandingOnTheOwnColourIsSafe) {
    startRun(2);
    game.step(30);
    dropInPlace();
    // As many frames as the wrong-colour test allows for its crash, so a crash would have shown by
    // now.
    game.step(60);
    EXPECT_TRUE(ship().gameObject().activeSelf());
    EXPECT_TRUE(ship().isground);
    EXPECT_EQ(ship().endCause, RunEndCause::None);
    // The two names differ even when the colours agree: the surface has a prefix and the instance
    // suffix. Comparing them as whole strings would make this landing a crash.
    EXPECT_EQ(ship().mat_Player, "SpaceshipRed");
    EXPECT_EQ(ship().mat_Surface, "TrackSpaceshipRed (Instance)");
    EXPECT_FALSE(logged("3(in color not same)_MENU.isTrialLevel === False"));
}

TEST_F(OutcomeTest, ObstacleCrashSavesOnceEvenWhenAFallFollows) {
    for (int level = 10; level <= 30 && tagged("destroysip").empty(); ++level) {
        installGame(engine().runtime());
        startRun(level);
    }
    ASSERT_FALSE(tagged("destroysip").empty()) << "no level up to 30 has an obstacle";
    game.step(30);
    dropOnto(piece("destroysip"));
    ASSERT_TRUE(driver.runUntil([&] { return logged("4(in destroyship)_MENU.isTrialLevel === False"); }, 60));
    EXPECT_FALSE(model().activeSelf());
    EXPECT_TRUE(ship().gameObject().activeSelf());  // the component lives on for 1.5 s
    EXPECT_TRUE(ship().explosion->activeSelf());
    // Falling in that time shows game over at once and saves nothing more.
    placeShip({0.0f, -5.0f, 0.0f});
    game.step(3);
    EXPECT_TRUE(ship().GAME->activeSelf());
    EXPECT_TRUE(frozen());
    EXPECT_EQ(countLines("for scoresave = 1"), 1);
    EXPECT_EQ(ship().endCause, RunEndCause::Obstacle);  // the fall that followed does not rename it
}

struct FinishCase {
    int level;
    const char* thisKey;
    const char* nextKey;
};

TEST_F(OutcomeTest, FinishUnlocksTheNextLevelExceptAfterTheLast) {
    for (const FinishCase& c : {FinishCase{1, "level0locked", "level1locked"},
                                FinishCase{29, "level28locked", "level29locked"}, FinishCase{30, nullptr, nullptr}}) {
        SCOPED_TRACE(c.level);
        installGame(engine().runtime());
        store().deleteAll();
        log.clear();
        startRun(c.level);
        const auto before = store().entries();
        dropOnto(piece("Finish"));
        ASSERT_TRUE(driver.runUntil([&] { return ship().FINISH->activeSelf(); }, 60));
        EXPECT_TRUE(frozen());
        EXPECT_FALSE(model().activeSelf());
        EXPECT_TRUE(logged("5(in finish)_MENU.isTrialLevel === False"));
        EXPECT_EQ(ship().endCause, RunEndCause::Finished);
        if (c.thisKey) {
            EXPECT_EQ(store().getText(c.thisKey), "clear");
            EXPECT_EQ(store().getText(c.nextKey), "no");
            EXPECT_TRUE(logged("selectednumber: " + std::to_string(c.level)));
        } else {
            EXPECT_EQ(store().getText("level29locked"), "yes");  // the last level is never marked
            EXPECT_FALSE(logged("selectednumber: 30"));
        }
    }
}

TEST_F(OutcomeTest, ANextLevelAlreadyClearedStaysCleared) {
    startRun(1);
    session().common.changeGameDictionary("level1locked", "clear");
    dropOnto(piece("Finish"));
    ASSERT_TRUE(driver.runUntil([&] { return ship().FINISH->activeSelf(); }, 60));
    EXPECT_EQ(store().getText("level0locked"), "clear");
    EXPECT_EQ(store().getText("level1locked"), "clear");
}

TEST_F(OutcomeTest, TrialRunsEndOnTheThankYouPanelAndSaveNothing) {
    struct Case {
        const char* what;
        const char* tag;
        const char* logLine;
        const char* sound;
    };
    const Case cases[] = {
        {"finish", "Finish", "5(in finish)_MENU.isTrialLevel === True", "finishsound"},
        {"wrong colour", "surface", "3(in color not same)_MENU.isTrialLevel === True", "failsound"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        installGame(engine().runtime());
        store().deleteAll();
        log.clear();
        game.audio().clear();
        launchRun(engine().runtime(), {4, 0, 0});
        game.step(1);
        // Raised after the switch: leaving the previous run's scene clears the flag.
        session().isTrialLevel = true;
        game.step(29);
        const auto before = store().entries();
        if (std::string(c.tag) == "surface") driver.click("btncolor");
        if (std::string(c.tag) == "surface")
            dropInPlace();
        else
            dropOnto(piece(c.tag));
        ASSERT_TRUE(driver.runUntil([&] { return logged(c.logLine); }, 60)) << [&] {
            std::string all;
            for (auto& l : log.lines()) all += l + "\n";
            return all;
        }();
        game.step();
        EXPECT_TRUE(ship().trialthankyoupanel->activeSelf());
        EXPECT_TRUE(frozen());
        EXPECT_EQ(game.audio().count(AudioCall::Play, c.sound), 1);
        EXPECT_FALSE(store().hasKey("Mainscore"));
        EXPECT_EQ(store().entries().size(), before.size());
        EXPECT_FALSE(logged("Show advertisment"));
        EXPECT_EQ(countLines("for scoresave = 1"), 0);
    }
}

TEST_F(OutcomeTest, TheThirdFailedRunAsksForAnInterstitial) {
    startRun(3);
    for (int run = 1; run <= 4; ++run) {
        SCOPED_TRACE(run);
        game.step(10);
        EXPECT_EQ(session().adscounter, run == 4 ? 1 : run);
        placeShip({0.0f, -5.0f, 0.0f});
        game.step(3);
        ASSERT_TRUE(ship().GAME->activeSelf());
        EXPECT_EQ(countLines("Show advertisment"), run >= 3 ? 1 : 0);
        controller().gameover();  // the game-over panel's retry
        game.step(2);
    }
}

}  // namespace
}  // namespace cf::game::test
