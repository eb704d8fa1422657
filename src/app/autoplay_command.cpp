// The pilot plays from the start screen to the end of a run.
#include "app/autoplay_command.h"

#include <climits>
#include <cstdio>
#include <memory>
#include <ostream>

#include "app/pilot_feel.h"
#include "app/session.h"
#include "gameplay/PracticeRun.h"
#include "pilot/pilot.h"
#include "platform/kv_store.h"
#include "platform/scene.h"
#include "platform/scene_manager.h"
#include "scenes/menu_scene.h"
#include "state/commonfunction.h"
#include "state/game_session.h"

namespace cf::app {

namespace {

// The longest session: the menu walk and the longest level with room to spare.
constexpr long kMaxAutoplayFrames = 40000;

// The session as both the window and the headless loop drive it.
class Autoplay {
public:
    Autoplay(Engine& engine, const AutoplayRequest& request) : engine_(engine), request_(request) {}

    void begin() {
        // The locks are opened before the main menu loads, so the scene starts from the opened
        // maps and the pilot can pick a ship or level that was locked.
        if (request_.unlockAll) unlockAll(game::session(engine_.runtime()).common);
        pointsBefore_ = engine_.store().getInt("Mainscore");
        engine_.scenes().loadScene(game::kMainmenuBuildIndex);
        pilot::PilotPlan plan;
        plan.level = request_.run.level;
        plan.ship = request_.run.ship;
        plan.colour = request_.run.colour;
        plan.practice = request_.practice;
        // The pilot exists from here on. beforeFrame() and report() use it unchecked, so both must
        // come after begin().
        pilot_ = std::make_unique<pilot::Pilot>(engine_, plan, pilotFeel());
    }

    // Before every frame; false once the end panel has shown for a second.
    bool beforeFrame() {
        if (++frames_ > kMaxAutoplayFrames) return false;
        // The pilot acts before its state is read, so giving up or reaching the end in this call
        // counts at once.
        pilot_->act();
        if (pilot_->state() == pilot::PilotState::GaveUp) return false;
        if (pilot_->state() == pilot::PilotState::RunEnded && ++framesAfterEnd_ > kFramesAfterEnd) return false;
        return true;
    }

    // The line for stdout and the exit code.
    int report(RunEnd end, double runSeconds, std::ostream& out) const {
        out << "level " << request_.run.level << ", ship " << request_.run.ship << ", colour " << request_.run.colour
            << ": ";
        // Giving up is tested before the run's end, so the line carries the pilot's own reason
        // instead of "not finished".
        if (pilot_->state() == pilot::PilotState::GaveUp) {
            out << "not played: " << pilot_->problem() << '\n';
            return 1;
        }
        if (end == RunEnd::None) {
            out << "not finished after " << frames_ << " frames\n";
            return 1;
        }
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.2f", runSeconds);
        out << runEndWord(end) << " in " << seconds << " s, " << engine_.store().getInt("Mainscore") - pointsBefore_
            << " points earned";
        if (request_.practice) out << ", practice: " << restarts() << " restarts";
        out << '\n';
        return end == RunEnd::Cleared ? 0 : 1;
    }

    // How often the practice took the ship back to a checkpoint.
    int restarts() const {
        const Scene* scene = engine_.scenes().activeScene();
        const GameObject* object = scene ? scene->find("PracticeRun") : nullptr;
        const auto* practice = object ? object->getComponent<game::PracticeRun>() : nullptr;
        return practice ? practice->restarts() : 0;
    }

    // Gives 0.0 while there is no pilot, so it may be asked before begin().
    double runStartTime() const { return pilot_ ? pilot_->runStartTime() : 0.0; }

private:
    Engine& engine_;
    AutoplayRequest request_;
    std::unique_ptr<pilot::Pilot> pilot_;
    std::int32_t pointsBefore_ = 0;
    long frames_ = 0;
    long framesAfterEnd_ = 0;
};

}  // namespace

void unlockAll(game::commonfunction& common) {
    using game::commonfunction;
    // Saving and then loading gives the loop a filled map to read, even with a store that held no
    // locks yet. The ships below follow the same order.
    common.savePlayerData();
    common.getPlayerData();
    for (int level = 0; level < commonfunction::totalLevels; ++level) {
        const std::string key = commonfunction::levelKey(level);
        // Only "yes" is rewritten. A level marked "clear" keeps its mark, which a plain overwrite
        // would lose.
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
    Autoplay autoplay(session->engine(), request);
    autoplay.begin();
    // Without --frames the limit is out of reach, and the loop ends through the autoplay or the
    // session.
    const long limit = options.frames.value_or(LONG_MAX);
    // The order of the conditions matters: the limit is tested first, then the pilot gives its
    // input, then step() runs the frame that uses it. With --frames 100 the pilot acts at most 100
    // times, and no frame is stepped once beforeFrame() has said false.
    for (long frames = 0; frames < limit && autoplay.beforeFrame() && session->step(); ++frames) {
    }
    const std::string problem = session->finish();
    // The problem goes to stderr and the result line is still written below, so stdout keeps its
    // one line.
    if (!problem.empty()) err << "colourflight: " << problem << '\n';
    const RunWatch& watch = session->watch();
    const int code = autoplay.report(watch.end(), watch.endTime() - autoplay.runStartTime(), out);
    // An interruption decides the exit code first. After it, a store that does not persist or a
    // problem from finish() turns even a cleared run into 1, and only then does the run's own code
    // count.
    if (session->interrupted()) return session->interruptionExitCode();
    if (!session->engine().store().isPersistent() || !problem.empty()) return 1;
    return code;
}

}  // namespace cf::app
