#pragma once
// A headless engine with the scripted native services, the class-wide values
// fresh, and two empty scenes named as the game's so that the operations which
// look at the active scene's name can be driven directly.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/headless/headless_game.h"
#include "platform/kv_store.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/scene_manager.h"
#include "services/scripted_native.h"
#include "state/commonfunction.h"
#include "state/game_session.h"

namespace cf::game::test {

using cf::test::ScriptedNative;

inline HeadlessOptions optionsWith(ScriptedNative*& native) {
    auto owned = std::make_shared<ScriptedNative>();
    native = owned.get();
    HeadlessOptions options;
    options.native = ScriptedNative::parts(owned);
    return options;
}

struct NativeTest : ::testing::Test {
    ScriptedNative* native = nullptr;
    HeadlessGame game{optionsWith(native)};
    CapturedLog log{game.engine().log()};

    NativeTest() {
        startGameSession(game.engine().runtime());
        game.engine().scenes().registerScene("Mainmenu", 0, [](Scene& scene) { scene.createObject("menu"); });
        game.engine().scenes().registerScene("Gameplay", 1, [](Scene& scene) { scene.createObject("run"); });
        open("Mainmenu");
    }

    void open(const std::string& scene) {
        game.engine().scenes().loadScene(scene);
        game.step(1);
    }
    KeyValueStore& store() { return game.engine().store(); }
    GameSession& session() { return cf::game::session(game.engine().runtime()); }
};

}  // namespace cf::game::test
