// The window's pause request (focus lost, a controller's Start) on a run.
#include <functional>

#include "run_fixture.h"
#include "scenes/gameplay_scene.h"
#include "scenes/menu_scene.h"
#include "scenes/pause_request.h"

namespace cf::game::test {
namespace {

struct PauseRequestTest : RunTest {
    void startLiveRun(int level = 2) {
        startRun(level);
        untilLive();
        game.step();  // the ship shows the pause button on its first live frame
    }
    // Read through get(): after the run is left, the controller's objects are gone.
    bool pausePanelShown() {
        const GameObject* panel = session().gm ? session().gm->gopausemenu.get() : nullptr;
        return panel && panel->activeSelf();
    }
    int clicks() { return game.audio().count(AudioCall::Play, "soundclick"); }
};

TEST_F(PauseRequestTest, PausesALiveRunAsItsPauseButtonDoes) {
    startLiveRun();
    ASSERT_TRUE(controller().btnpause->activeSelf());
    pauseLiveRun(engine().runtime());
    EXPECT_EQ(timeScale(), 0.0f);
    EXPECT_TRUE(controller().gopausemenu->activeSelf());
    EXPECT_FALSE(controller().gobtngameplay->activeSelf());
    EXPECT_EQ(clicks(), 1);

    // Focus lost again while paused: the button would resume, the request does not.
    game.step(10);
    pauseLiveRun(engine().runtime());
    game.step();
    EXPECT_EQ(timeScale(), 0.0f);
    EXPECT_TRUE(controller().gopausemenu->activeSelf());
    EXPECT_EQ(clicks(), 1);
}

// The setup takes the base fixture, so rows can use its helpers without knowing the parameterised
// type derived from it.
struct NotLive {
    const char* name;
    std::function<void(PauseRequestTest&)> setUp;
};

// GoogleTest finds this by argument lookup and prints the row's name in failure messages; without
// it the struct would appear as raw bytes.
void PrintTo(const NotLive& c, std::ostream* out) { *out << c.name; }

// WithParamInterface adds the parameter to a fixture that already derives from ::testing::Test;
// TestWithParam would bring in that base a second time.
struct PauseRequestNotLive : PauseRequestTest, ::testing::WithParamInterface<NotLive> {};

TEST_P(PauseRequestNotLive, LeavesTheRunAsItIs) {
    GetParam().setUp(*this);
    if (HasFatalFailure()) return;
    const float scale = timeScale();
    const bool panel = pausePanelShown();
    const int clicksBefore = clicks();
    pauseLiveRun(engine().runtime());
    game.step();
    EXPECT_EQ(timeScale(), scale);
    EXPECT_EQ(pausePanelShown(), panel);
    EXPECT_EQ(clicks(), clicksBefore);
}

// The end rows set time going again after the end, so that only the panel stands
// in the request's way.
INSTANTIATE_TEST_SUITE_P(
    Cases, PauseRequestNotLive,
    ::testing::Values(NotLive{"CountingDown",
                              [](PauseRequestTest& t) {
                                  t.startRun(2);
                                  t.game.step(100);
                                  ASSERT_GT(t.session().countdown, 0.0f);
                              }},
                      NotLive{"WaitingOnTheTutorial",
                              [](PauseRequestTest& t) {
                                  t.startRun(1);
                                  t.game.step(200);
                                  ASSERT_TRUE(t.ship().panelinstruction->activeSelf());
                              }},
                      NotLive{"PausedByItsButton",
                              [](PauseRequestTest& t) {
                                  t.startLiveRun();
                                  t.controller().btnpausegame();
                                  ASSERT_TRUE(t.pausePanelShown());
                              }},
                      NotLive{"LevelCleared",
                              [](PauseRequestTest& t) {
                                  t.startLiveRun();
                                  t.ship().levelclear();
                                  t.engine().time().setTimeScale(1.0f);
                              }},
                      NotLive{"GameOver",
                              [](PauseRequestTest& t) {
                                  t.startLiveRun();
                                  t.ship().gameover();
                                  t.engine().time().setTimeScale(1.0f);
                              }},
                      NotLive{"TrialOver",
                              [](PauseRequestTest& t) {
                                  t.startLiveRun();
                                  t.ship().finishrewardlevel();
                                  t.engine().time().setTimeScale(1.0f);
                              }},
                      NotLive{"ShipBlownUp",  // a wrong-colour crash hides the ship 1.5 s before its panel
                              [](PauseRequestTest& t) {
                                  t.startLiveRun();
                                  t.ship().gameObject().setActive(false);
                              }},
                      NotLive{"TrialRunWithoutAPauseButton",
                              [](PauseRequestTest& t) {
                                  prepareRun(t.session(), {6, 0, 0});
                                  t.session().isTrialLevel = true;
                                  t.engine().scenes().loadScene(kGameplayBuildIndex);
                                  t.game.step(2);
                                  t.untilLive();
                                  t.game.step();
                                  ASSERT_FALSE(t.controller().btnpause->activeSelf());
                              }},
                      NotLive{"BackInTheMenu",
                              [](PauseRequestTest& t) {
                                  t.startLiveRun();
                                  t.controller().btnmainmenu();
                                  t.game.step(2);
                                  ASSERT_EQ(t.engine().scenes().activeSceneName(), kMainmenuScene);
                                  t.engine().time().setTimeScale(1.0f);
                              }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cf::game::test
