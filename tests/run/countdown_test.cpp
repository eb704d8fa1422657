// The start countdown gates the run: labels, the exact 0, and the level-1 tutorial.
#include "run_fixture.h"

namespace cf::game::test {
namespace {

TEST_F(RunTest, CountdownShowsThreeTwoOneThenGoesLiveAtExactlyZero) {
    startRun(2);
    std::vector<std::string> shown;
    int countingFrames = 0;
    // The label is looked up only if the count still stands at exactly 3, so the assertion below
    // stops the test both for a count that has already moved and for a missing label.
    auto* label = session().countdown == 3.0f ? engine().scenes().activeScene()->find("cdown") : nullptr;
    ASSERT_NE(label, nullptr);
    // The 600-frame limit lets a stuck count fail the check after the loop instead of hanging the
    // test.
    for (int frame = 0; frame < 600 && session().countdown != 0.0f; ++frame) {
        game.step();
        const std::string text = label->getComponent<Label>()->text;
        // A text is stored only when it differs from the last one, so the list holds the sequence
        // of labels, not one entry per frame.
        if (shown.empty() || shown.back() != text) shown.push_back(text);
        if (session().countdown < 3.0f) ++countingFrames;
        EXPECT_GE(session().countdown, 0.0f);
    }
    EXPECT_EQ(session().countdown, 0.0f);
    EXPECT_EQ(shown, (std::vector<std::string>{"", "3", "2", "1", ""}));
    // From 3 down to 1 at 60 frames a second: about two seconds.
    EXPECT_NEAR(countingFrames, 120, 1);
    EXPECT_TRUE(logged("Start 3 2 1 Go.."));
}

TEST_F(RunTest, ShipMovesForwardOnlyOnceTheCountdownIsOver) {
    startRun(2);
    const float startZ = ship().transform().position().z;
    while (session().countdown != 0.0f) {
        game.step();
        // Exact equality, not a tolerance; it also covers the step that brings the count to 0, so
        // movement may begin only on the next one.
        ASSERT_EQ(ship().transform().position().z, startZ) << "moved at countdown " << session().countdown;
        ASSERT_LT(engine().time().frameCount(), 1000);
    }
    const float liveZ = ship().transform().position().z;
    game.step(60);
    EXPECT_NEAR(ship().transform().position().z - liveZ, ship().MoveSpeed, 0.3f);  // one second
}

TEST_F(RunTest, FirstLevelWaitsForTheInstructionAndTutorialPanels) {
    startRun(1);
    // 300 frames are five seconds, longer than the whole count, so a countdown still at 3 means
    // the panel holds it.
    game.step(300);
    EXPECT_EQ(session().countdown, 3.0f);
    ASSERT_TRUE(ship().panelinstruction->activeSelf());
    driver.click("btnInstructionOk");
    EXPECT_FALSE(ship().panelinstruction->activeSelf());
    EXPECT_TRUE(ship().paneltutorial->activeSelf());
    game.step(60);
    EXPECT_EQ(session().countdown, 3.0f);
    driver.click("btnTutorialStart");
    EXPECT_FALSE(ship().paneltutorial->activeSelf());
    EXPECT_TRUE(driver.runUntil([this] { return session().countdown == 0.0f; }, 200));
}

TEST_F(RunTest, TutorialButtonDuringALiveRunOnlyEndsTheCountAgain) {
    startRun(3);
    untilLive();
    auto& camera = *engine().scenes().activeScene()->find("Main Camera")->getComponent<followplayer>();
    // Calls the panel's handler directly with the countdown already at 0; it must neither restart
    // the count nor leave the camera counting.
    camera.tutorialpanel();
    game.step();
    EXPECT_EQ(session().countdown, 0.0f);
    EXPECT_FALSE(camera.countingDown());
}

}  // namespace
}  // namespace cf::game::test
