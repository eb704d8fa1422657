// The end panels' keys do what their buttons do: Space and Enter the default
// (Retry after a game over, Next after a clear, Retry after the last level), R
// retries, Escape goes to the menu; with no panel up the same keys leave the run be.
#include <functional>
#include <memory>
#include <string>

#include "platform/input.h"
#include "scene_fixture.h"

namespace cf::game::test {
namespace {

struct KeyCase {
    const char* name;
    Key key;
    int level;
    const char* panel;
    std::function<bool(SceneTest&, const std::weak_ptr<playerscript>&)> done;
};

TEST_F(SceneTest, EndPanelKeysPressTheirButtons) {
    const auto retried = [](int level) {
        return [level](SceneTest& t, const std::weak_ptr<playerscript>& before) { return reloaded(t, before, level); };
    };
    const auto menu = [](SceneTest& t, const std::weak_ptr<playerscript>&) { return inMenu(t); };
    const KeyCase cases[] = {
        {"game over, Space", Key::Space, 5, "GAME", retried(5)},
        {"game over, Enter", Key::Return, 5, "GAME", retried(5)},
        {"game over, R", Key::R, 5, "GAME", retried(5)},
        {"game over, Escape", Key::Escape, 5, "GAME", menu},
        {"cleared, Space", Key::Space, 5, "FINISH", retried(6)},
        {"cleared, Enter", Key::Return, 5, "FINISH", retried(6)},
        {"cleared, R", Key::R, 5, "FINISH", retried(5)},
        {"cleared, Escape", Key::Escape, 5, "FINISH", menu},
        {"last level cleared, Space", Key::Space, 30, "FINISH", retried(30)},
        {"trial over, Enter", Key::Return, 5, "trialthankyoupanel", menu},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        installGame(engine().runtime());
        engine().time().setTimeScale(1.0f);
        startRun(c.level);
        object(c.panel).setActive(true);
        const std::weak_ptr<playerscript> before = session().objplayer;
        driver.keyDown(c.key);
        game.step();
        ASSERT_FALSE(c.done(*this, before)) << "the press alone must not act: the release clicks";
        driver.keyUp(c.key);
        EXPECT_TRUE(driver.runUntil([&] { return c.done(*this, before); }, 120));
    }
}

// Level 1's two panels before the count: Enter presses OK, then Start.
TEST_F(SceneTest, EnterTakesTheFirstLevelsPanelsToTheCount) {
    startRun(1);
    game.step(60);  // the instruction panel comes with the opening
    ASSERT_TRUE(object("panelinstruction").activeSelf());
    driver.keyTap(Key::Return);
    ASSERT_TRUE(driver.runUntil([&] { return object("paneltutorial").activeSelf(); }, 30));
    EXPECT_FALSE(object("panelinstruction").activeSelf());
    EXPECT_EQ(session().countdown, 3.0f);
    driver.keyTap(Key::Return);
    EXPECT_TRUE(
        driver.runUntil([&] { return !object("paneltutorial").activeSelf() && session().countdown < 3.0f; }, 120));
}

TEST_F(SceneTest, PanelKeysDoNothingWhileTheRunIsLive) {
    startRun(5);
    untilLive();
    const std::weak_ptr<playerscript> before = session().objplayer;
    for (const Key key : {Key::R, Key::Return, Key::Escape}) driver.keyTap(key);
    game.step(30);
    EXPECT_EQ(session().objplayer, before.lock());
    EXPECT_EQ(engine().scenes().activeSceneName(), "Gameplay");
}

}  // namespace
}  // namespace cf::game::test
