// Each button of the run, pressed through real pointer input, does what its
// caption says: the scene binds the right operation of the right component.
#include <functional>
#include <memory>
#include <string>

#include "platform/game_time.h"
#include "platform/rendering.h"
#include "scene_fixture.h"

namespace cf::game::test {
namespace {

struct ButtonCase {
    const char* button;
    int level;
    const char* panel;                     // shown before the press; nullptr: what the run shows by itself
    bool live;                             // wait for the countdown first
    bool pauseFirst;                       // press "btnpause" first
    std::function<bool(SceneTest&)> done;  // what the press brings about, possibly a few frames later
};

float timeScale(SceneTest& t) { return t.engine().time().timeScale(); }
bool shown(SceneTest& t, const char* name) { return t.object(name).activeSelf(); }

TEST_F(SceneTest, EachButtonRunsItsOperation) {
    std::weak_ptr<playerscript> firstShip;
    const ButtonCase cases[] = {
        {"btncolor", 5, nullptr, false, false, [](SceneTest& t) { return t.ship().isbluee; }},
        {"btnpause", 5, nullptr, true, false,
         [](SceneTest& t) { return timeScale(t) == 0.0f && shown(t, "gopausemenu") && !shown(t, "gobtngameplay"); }},
        {"btnResume", 5, nullptr, true, true,
         [](SceneTest& t) { return timeScale(t) == 1.0f && !shown(t, "gopausemenu") && shown(t, "gobtngameplay"); }},
        {"btnRestart", 5, nullptr, true, true, [&](SceneTest& t) { return reloaded(t, firstShip, 5); }},
        {"btnPauseMenu", 5, nullptr, true, true, inMenu},
        {"btnRetry", 5, "GAME", false, false, [&](SceneTest& t) { return reloaded(t, firstShip, 5); }},
        {"btnMenu", 5, "GAME", false, false, [](SceneTest& t) { return inMenu(t) && timeScale(t) == 0.0f; }},
        {"btnNext", 5, "FINISH", false, false, [&](SceneTest& t) { return reloaded(t, firstShip, 6); }},
        {"btnClearedRetry", 5, "FINISH", false, false, [&](SceneTest& t) { return reloaded(t, firstShip, 5); }},
        {"btnClearedMenu", 5, "FINISH", false, false, [](SceneTest& t) { return inMenu(t) && timeScale(t) == 0.0f; }},
        {"btnTrialMenu", 5, "trialthankyoupanel", false, false, inMenu},
        {"btnInstructionOk", 1, nullptr, false, false,
         [](SceneTest& t) { return !shown(t, "panelinstruction") && shown(t, "paneltutorial"); }},
        {"btnTutorialStart", 1, "paneltutorial", false, false,
         [](SceneTest& t) { return !shown(t, "paneltutorial") && t.session().countdown < 3.0f; }},
    };
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(c.button);
        installGame(engine().runtime());
        engine().time().setTimeScale(1.0f);
        startRun(c.level);
        if (c.level == 1) game.step(60);  // the instruction panel comes with the opening
        if (c.live) {
            untilLive();
            game.step();  // the ship shows the pause button on the frame after the count ends
        }
        if (c.pauseFirst) driver.click("btnpause");
        if (c.panel) object(c.panel).setActive(true);
        firstShip = session().objplayer;
        ASSERT_FALSE(c.done(*this)) << "already so before the press";
        driver.click(c.button);
        EXPECT_TRUE(driver.runUntil([&] { return c.done(*this); }, 120));
    }
}

TEST_F(SceneTest, JumpButtonHoldsWhileDownAndLetsGoOnRelease) {
    startRun(5);
    game.step(30);
    driver.pressButton("btnjump");
    game.step();
    EXPECT_TRUE(ship().click);
    EXPECT_EQ(ship().p, 1.0f);  // the jump flame grows while held
    driver.releaseButton("btnjump");
    game.step();
    EXPECT_FALSE(ship().click);
    EXPECT_EQ(ship().p, 0.0f);
}

TEST_F(SceneTest, ColourButtonRecoloursTheChosenShip) {
    startRun(5, 4, 2);  // blue/green, ship 4
    auto& renderer = *object("ship model 4").getComponent<MeshRenderer>();
    EXPECT_EQ(renderer.sharedMaterial()->name, "SpaceshipGreen");
    driver.click("btncolor");
    EXPECT_EQ(renderer.sharedMaterial()->name, "SpaceshipBluea");
}

}  // namespace
}  // namespace cf::game::test
