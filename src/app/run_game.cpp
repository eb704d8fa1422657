// `colourflight play`: for now only headless, on the stand-in main menu.
#include "app/run_game.h"

#include <iostream>

#include "app/run_command.h"
#include "engine/headless/headless_game.h"
#include "platform/kv_store.h"
#include "platform/scene_manager.h"
#include "scenes/menu_stand_in.h"

namespace cf::app {

namespace {

// Frames of a headless `play` without --frames: ten seconds at the default frame time.
constexpr long kHeadlessPlayFrames = 600;

}  // namespace

int runGame(const CommonOptions& options) {
    if (!options.headless) {
        std::cerr << "colourflight: the game window is not available in this build; add --headless to run without it\n";
        return 1;
    }
    if (options.record) {
        std::cerr << "colourflight: --record is not available in this build\n";
        return 1;
    }
    if (options.dataDir.empty()) {
        std::cerr << "colourflight: no data folder: set HOME or XDG_DATA_HOME, or pass --data-dir\n";
        return 2;
    }
    Log storeLog;
    const auto game = openHeadlessGame(options, storeLog, [](std::string_view line) { std::cerr << line << '\n'; });
    game->engine().scenes().loadScene(game::kMainmenuBuildIndex);
    const long frames = options.frames.value_or(kHeadlessPlayFrames);
    for (long i = 0; i < frames; ++i) game->step();
    game->engine().store().flush();
    return 0;
}

}  // namespace cf::app
