#pragma once
// A run of the real "Gameplay" scene in the headless game, launched the way the
// menu launches it, with every class-wide value fresh as at program start.
#include <gtest/gtest.h>

#include <string>

#include "engine/headless/headless_game.h"
#include "gameplay/GameManger.h"
#include "gameplay/followplayer.h"
#include "gameplay/playerscript.h"
#include "menu/_MENU.h"
#include "platform/game_time.h"
#include "platform/kv_store.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "platform/scene_manager.h"
#include "scenes/game_install.h"
#include "state/commonfunction.h"
#include "state/game_session.h"
#include "support/driver.h"

namespace cf::game::test {

using cf::test::Driver;

struct RunTest : ::testing::Test {
    HeadlessGame game;
    Driver driver{game};
    CapturedLog log{game.engine().log()};

    RunTest() { installGame(game.engine().runtime()); }

    Engine& engine() { return game.engine(); }
    GameSession& session() { return cf::game::session(engine().runtime()); }
    KeyValueStore& store() { return engine().store(); }
    playerscript& ship() { return *session().objplayer; }
    GameManger& controller() { return *session().gm; }
    float timeScale() { return engine().time().timeScale(); }

    // Launches level `level` with showroom ship `shipIndex` in colour `colour` and runs its first frame.
    void startRun(int level, int shipIndex = 0, int colour = 0) {
        launchRun(engine().runtime(), {level, shipIndex, colour});
        game.step(2);
    }
    // Steps until the countdown has reached exactly 0 (the tutorial of level 1 is not passed here).
    void untilLive() {
        ASSERT_TRUE(driver.runUntil([this] { return session().countdown == 0.0f; }, 600)) << "the run never went live";
    }
    int countLines(const std::string& line) const {
        int n = 0;
        for (const auto& l : log.lines()) n += l == line ? 1 : 0;
        return n;
    }
    bool logged(const std::string& line) const { return log.contains(line); }
    // Puts the ship body at `position` (world), keeping its velocity; physics follows the transform.
    void placeShip(Vec3 position) { ship().transform().setPosition(position); }
    GameObject& model() { return *ship().spaceship[static_cast<std::size_t>(ship().selectship)]; }
    std::string modelMaterial() { return model().getComponent<MeshRenderer>()->sharedMaterial()->name; }
    std::vector<GameObject*> tagged(const char* tag) { return engine().scenes().findObjectsWithTag(tag); }
};

}  // namespace cf::game::test
