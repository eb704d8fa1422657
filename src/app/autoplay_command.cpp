// The pilot plays from the start screen to the end of a run.
#include "app/autoplay_command.h"

#include <climits>
#include <memory>
#include <ostream>

#include "app/autoplay.h"
#include "app/pilot_feel.h"
#include "app/session.h"
#include "state/commonfunction.h"

namespace cf::app {

void unlockAll(game::commonfunction& common) {
    using game::commonfunction;
    common.savePlayerData();
    common.getPlayerData();
    for (int level = 0; level < commonfunction::totalLevels; ++level) {
        const std::string key = commonfunction::levelKey(level);
        if (common.getGameDictionaryData(key) == "yes") common.changeGameDictionary(key, "no");
    }
    common.saveShipData();
    common.getShipData();
    for (int ship = 0; ship < commonfunction::totalships; ++ship) {
        const std::string key = commonfunction::shipKey(ship);
        if (common.getShipDictionaryData(key) == "yes") common.changeShipDictionary(key, "no");
    }
}

int runAutoplayCommand(const AutoplayRequest& request, const CommonOptions& options, std::ostream& out,
                       std::ostream& err) {
    SessionSetup setup;
    setup.opening = SessionSetup::Opening::ByCaller;  // the menu, once the locks are opened
    setup.ignorePlayerInput = true;
    const std::unique_ptr<Session> session = openSession(options, setup, err);
    if (!session) return 1;
    Autoplay autoplay(session->engine(), request, pilotFeel());
    autoplay.begin();
    const long limit = options.frames.value_or(LONG_MAX);
    for (long frames = 0; frames < limit && autoplay.beforeFrame() && session->step(); ++frames) {
    }
    const std::string problem = session->finish();
    if (!problem.empty()) err << "colourflight: " << problem << '\n';
    out << autoplay.line(session->watch()) << '\n';
    const int code = autoplay.exitCode(session->watch());
    if (session->interrupted()) return session->interruptionExitCode();
    if (!session->engine().store().isPersistent() || !problem.empty()) return 1;
    return code;
}

}  // namespace cf::app
