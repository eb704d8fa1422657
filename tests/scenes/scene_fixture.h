#pragma once
// The game installed in a headless engine, every class-wide value fresh as at
// program start, and the launch of a run the way the menu would launch it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "engine/headless/headless_game.h"
#include "gameplay/GameManger.h"
#include "gameplay/followplayer.h"
#include "gameplay/playerscript.h"
#include "menu/_MENU.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/scene_manager.h"
#include "scenes/game_install.h"
#include "state/game_session.h"
#include "support/driver.h"

namespace cf::game::test {

struct SceneTest : ::testing::Test {
    HeadlessGame game;
    cf::test::Driver driver{game};
    CapturedLog log{game.engine().log()};  // keeps the game's lines out of the test output

    SceneTest() : SceneTest(HeadlessOptions{}) {}
    explicit SceneTest(HeadlessOptions options) : game(std::move(options)) { installGame(game.engine().runtime()); }

    Engine& engine() { return game.engine(); }
    GameSession& session() { return cf::game::session(engine().runtime()); }
    Scene& scene() { return *engine().scenes().activeScene(); }
    GameObject& object(std::string_view name) { return driver.get(name); }

    // The scene is switched in at the end of the first frame; the second runs its first-frame hooks.
    void startRun(int level, int ship = 0, int colour = 0) {
        launchRun(engine().runtime(), {level, ship, colour});
        game.step(2);
    }
    void untilLive() {
        ASSERT_TRUE(driver.runUntil([this] { return session().countdown == 0.0f; }, 600)) << "the run never went live";
    }
    playerscript& ship() { return *session().objplayer; }
};

inline bool inMenu(SceneTest& t) { return t.engine().scenes().activeSceneName() == "Mainmenu"; }
// A new Gameplay scene of `level` replaced the one whose ship was `before`.
inline bool reloaded(SceneTest& t, const std::weak_ptr<playerscript>& before, int level) {
    return t.engine().scenes().activeSceneName() == "Gameplay" && t.session().objplayer &&
           t.session().objplayer != before.lock() && t.session().selectlevel == level &&
           t.session().gm->leveltext->text == "LEVEL " + std::to_string(level);
}

}  // namespace cf::game::test
