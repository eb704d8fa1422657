#pragma once
// The game as `colourflight play --headless` or `run --headless` starts it, on a
// data folder, for the kill and soak tests: class-wide values fresh as at program
// start, then the menu or a run straight away.
#include <cstdint>
#include <memory>

#include "app/game_composition.h"
#include "engine/headless/headless_game.h"
#include "platform/kv_store.h"
#include "platform/log.h"
#include "platform/scene_manager.h"
#include "scenes/game_install.h"
#include "scenes/gameplay_scene.h"
#include "scenes/menu_scene.h"
#include "state/game_session.h"

namespace cf::test {

struct SessionStart {
    std::uint64_t seed = 1;
    PlatformProfile platform = PlatformProfile::Desktop;
    int runLevel = 0;  // 1..30: start in that run (ship and colour from the seed); 0: the menu
    bool developer = false;
};

// `store` may be null: the store in `dataDir` is opened as the game would.
inline std::unique_ptr<HeadlessGame> startSession(const std::filesystem::path& dataDir, const SessionStart& start,
                                                  Log& storeLog, const Log::Sink& sink,
                                                  std::unique_ptr<KeyValueStore> store = nullptr) {
    app::CommonOptions options;
    options.dev = start.developer;
    options.headless = true;
    options.dataDir = dataDir;
    options.seed = start.seed;
    options.platform = start.platform;
    storeLog.setSink(sink);
    EngineConfig services;
    app::CompositionChoices choices;
    choices.store = std::move(store);
    app::GameComposition composition(services, options, std::move(choices), storeLog);
    HeadlessOptions headless;
    headless.startTicks = SystemClock().nowTicks();  // as a command's session starts its clock
    auto game = std::make_unique<HeadlessGame>(std::move(headless), std::move(services));
    game->engine().log().setSink(sink);
    composition.install(game->engine());
    if (start.runLevel > 0) {
        game::launchRun(game->engine().runtime(),
                        {start.runLevel, static_cast<int>(start.seed % 13), static_cast<int>(start.seed / 13 % 6)});
    } else {
        game->engine().scenes().loadScene(game::kMainmenuBuildIndex);
    }
    return game;
}

}  // namespace cf::test
