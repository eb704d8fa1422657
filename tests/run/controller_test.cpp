// The run's buttons: pause, restart, next level, main menu, home; level labels.
#include "run_fixture.h"

namespace cf::game::test {
namespace {

// Works the run's buttons, mostly by calling the controller directly, and checks the scene, the
// time scale and the session's level and counters. A button changes the session and the time scale
// at once, but the scene changes only in a later step, so checks made before the step still see
// the outgoing scene. Restart and next level are given four steps to load, the way to the menu a
// single one. Levels count from 1 while the controller's list of tracks counts from 0, so level 8
// is entry 7.
TEST_F(RunTest, LevelLabelsAndTheChosenTrack) {
    const std::tuple<int, const char*, const char*> cases[] = {{1, "LEVEL 1", " 2"}, {30, "LEVEL 30", " 31"}};
    for (auto [level, text, next] : cases) {
        installGame(engine().runtime());
        startRun(level);
        EXPECT_EQ(controller().leveltext->text, text);
        EXPECT_EQ(controller().nextevelnumber->text, next);
        for (int i = 0; i < 30; ++i)
            EXPECT_EQ(controller().levels[static_cast<std::size_t>(i)]->activeSelf(), i == level - 1) << i;
    }
}

TEST_F(RunTest, PauseButtonTogglesTheRunWithAClickEachTime) {
    startRun(2);
    untilLive();
    // The pause button is looked for one frame after the run goes live.
    game.step();
    ASSERT_TRUE(controller().btnpause->activeSelf());
    driver.click("btnpause");
    EXPECT_EQ(timeScale(), 0.0f);
    EXPECT_TRUE(controller().gopausemenu->activeSelf());
    EXPECT_FALSE(controller().gobtngameplay->activeSelf());
    controller().btnpausegame();  // the pause panel's resume
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_FALSE(controller().gopausemenu->activeSelf());
    EXPECT_TRUE(controller().gobtngameplay->activeSelf());
    // One click for the pause and one for the resume, although only the first went through the
    // button itself.
    EXPECT_EQ(game.audio().count(AudioCall::Play, "soundclick"), 2);
}

TEST_F(RunTest, TrialRunHasNoPauseButtonOnceLive) {
    // prepareRun fills in the session without loading a scene, so the trial flag is already set
    // when loadScene starts the run.
    prepareRun(session(), {6, 0, 0});
    session().isTrialLevel = true;
    engine().scenes().loadScene(1);
    game.step(2);
    untilLive();
    game.step();
    EXPECT_FALSE(controller().btnpause->activeSelf());
}

TEST_F(RunTest, RestartReloadsTheSameLevelInTheBackground) {
    startRun(4);
    auto first = session().objplayer;
    // Pausing first brings the time scale to 0, so the 1 expected below shows that restart lifts
    // the pause.
    controller().btnpausegame();
    controller().btnrestartcurrentlevel();
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_EQ(engine().scenes().activeSceneName(), "Gameplay");
    game.step(4);
    // Another ship object proves that the scene was really loaded anew, since the level number
    // alone would be 4 either way.
    EXPECT_NE(session().objplayer, first);
    EXPECT_EQ(session().selectedlevelnumber, 4);
    EXPECT_EQ(session().countdown, 3.0f);
    // A restart moves the advertising counter on just as a retry after a failed run does.
    EXPECT_EQ(session().adscounter, 2);
}

TEST_F(RunTest, NextLevelRaisesTheLevelAndTheLastLevelGoesBackToTheMenu) {
    startRun(7);
    controller().btnnextlevel();
    EXPECT_EQ(session().selectlevel, 8);
    EXPECT_TRUE(controller().levels[7]->activeSelf());  // shown in the outgoing scene already
    game.step(4);
    EXPECT_EQ(controller().leveltext->text, "LEVEL 8");

    installGame(engine().runtime());
    startRun(30);
    // The last level has no next button, so the test calls its method directly; the level must
    // then stay at 30 and not become 31.
    EXPECT_EQ(engine().scenes().activeScene()->find("btnNext"), nullptr);
    controller().btnnextlevel();
    game.step();
    EXPECT_EQ(engine().scenes().activeSceneName(), "Mainmenu");
    EXPECT_EQ(session().selectlevel, 30);
}

TEST_F(RunTest, MainMenuFreezesUntilTheMenuAndHomeLeavesTimeAlone) {
    startRun(2);
    EXPECT_TRUE(session().isshipmenu);
    controller().btnmainmenu();
    EXPECT_EQ(timeScale(), 0.0f);
    EXPECT_EQ(engine().scenes().activeSceneName(), "Gameplay");
    game.step();
    EXPECT_EQ(engine().scenes().activeSceneName(), "Mainmenu");

    startRun(2);
    // Starts from 1 so that the check after buttonhome can tell it from btnmainmenu, which would
    // have set 0.
    engine().time().setTimeScale(1.0f);
    controller().buttonhome();
    EXPECT_EQ(timeScale(), 1.0f);
    game.step();
    EXPECT_EQ(engine().scenes().activeSceneName(), "Mainmenu");
    EXPECT_TRUE(session().isshipmenu);
}

TEST_F(RunTest, GameOverRetryLoadsTheSameLevelAtOnce) {
    startRun(9);
    placeShip({0.0f, -5.0f, 0.0f});
    game.step(3);
    // The fall has frozen time, which makes the 1 after gameover a real change.
    ASSERT_EQ(timeScale(), 0.0f);
    controller().gameover();
    EXPECT_EQ(timeScale(), 1.0f);
    game.step();
    EXPECT_EQ(session().selectedlevelnumber, 9);
    EXPECT_EQ(session().adscounter, 2);
}

TEST_F(RunTest, LeavingTheRunClearsTheTrialFlag) {
    prepareRun(session(), {6, 0, 0});
    session().isTrialLevel = true;
    engine().scenes().loadScene(1);
    game.step(2);
    // The log line shows that the run saw the flag at its start, so finding it false later means
    // that leaving cleared it.
    EXPECT_TRUE(logged("1(in start)_MENU.isTrialLevel === True"));
    controller().buttonhome();
    game.step();
    EXPECT_FALSE(session().isTrialLevel);
}

}  // namespace
}  // namespace cf::game::test
