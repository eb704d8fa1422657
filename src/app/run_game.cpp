// `colourflight play`: the main menu in the game window, or headless.
#include "app/run_game.h"

#include <iostream>

#include "app/exit_signals.h"
#include "app/run_command.h"
#include "app/windowed_game.h"
#include "engine/headless/headless_game.h"
#include "engine/services/store_notice.h"
#include "platform/kv_store.h"
#include "platform/scene_manager.h"
#include "scenes/menu_scene.h"

namespace cf::app {

namespace {

// Frames of a headless `play` without --frames: ten seconds at the default frame time.
constexpr long kHeadlessPlayFrames = 600;

}  // namespace

int runGame(const CommonOptions& options) {
    if (options.record) {
        std::cerr << "colourflight: --record is not available in this build\n";
        return 1;
    }
    if (options.dataDir.empty()) {
        std::cerr << "colourflight: no data folder: set HOME or XDG_DATA_HOME, or pass --data-dir\n";
        return 2;
    }
    if (!options.headless)
        return playWindowed(std::nullopt, options, std::cerr, false);
    Log storeLog;
    const auto game = openHeadlessGame(options, storeLog, [](std::string_view line) { std::cerr << line << '\n'; });
    game->engine().scenes().loadScene(game::kMainmenuBuildIndex);
    const long frames = options.frames.value_or(kHeadlessPlayFrames);
    const ExitSignals signals;
    StoreNotice storeNotice;
    for (long i = 0; i < frames && !signals.received(); ++i) {
        game->step();
        storeNotice.update(game->engine().runtime(), game->engine().store());
    }
    game->engine().store().flush();
    return signals.received() ? signals.exitCode() : 0;
}

}  // namespace cf::app
