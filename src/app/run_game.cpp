// `colourflight play`: the main menu in the game window, or headless.
#include "app/run_game.h"

#include <iostream>

#include "app/headless_session.h"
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
    if (options.dataDir.empty()) {
        std::cerr << "colourflight: no data folder: set HOME or XDG_DATA_HOME, or pass --data-dir\n";
        return 2;
    }
    if (!options.headless) return playWindowed(WindowedSession{}, options, std::cerr);
    HeadlessSession session(options, std::cerr, std::nullopt);
    session.engine().scenes().loadScene(game::kMainmenuBuildIndex);
    const long frames = options.frames.value_or(kHeadlessPlayFrames);
    for (long i = 0; i < frames && session.step(); ++i) {
    }
    const std::string problem = session.finish();
    if (!problem.empty()) std::cerr << "colourflight: " << problem << '\n';
    if (session.interrupted()) return session.interruptionExitCode();
    return problem.empty() ? 0 : 1;
}

}  // namespace cf::app
