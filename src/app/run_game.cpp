// `colourflight play`: the main menu in the game window, or headless.
#include "app/run_game.h"

#include <climits>
#include <iostream>

#include "app/session.h"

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
    const std::unique_ptr<Session> session = openSession(options, SessionSetup{}, std::cerr);
    if (!session) return 1;
    // The window plays until the player closes it.
    const long frames = options.frames.value_or(session->windowed() ? LONG_MAX : kHeadlessPlayFrames);
    for (long i = 0; i < frames && session->step(); ++i) {
    }
    const std::string problem = session->finish();
    if (!problem.empty()) std::cerr << "colourflight: " << problem << '\n';
    if (session->interrupted()) return session->interruptionExitCode();
    // Progress that went to memory only (the store has said why) was not kept: a failure.
    return session->engine().store().isPersistent() && problem.empty() ? 0 : 1;
}

}  // namespace cf::app
