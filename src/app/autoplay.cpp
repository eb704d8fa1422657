// The pilot plays from the start screen to the end of a run.
#include "app/autoplay.h"

#include <cstdio>

#include "engine/loop/engine.h"
#include "gameplay/PracticeRun.h"
#include "pilot/pilot.h"
#include "platform/kv_store.h"
#include "platform/scene.h"
#include "platform/scene_manager.h"
#include "scenes/menu_scene.h"
#include "state/game_session.h"

namespace cf::app {

namespace {

// The longest session: the menu walk and the longest level with room to spare.
constexpr long kMaxAutoplayFrames = 40000;

}  // namespace

// The arguments are kept as given and nothing is built here. The pilot is created in begin(), so
// beforeFrame(), line(), exitCode() and pilot() need begin() first.
Autoplay::Autoplay(Engine& engine, const AutoplayRequest& request, pilot::FlightFeel feel, InputCollector* hands)
    : engine_(engine), request_(request), feel_(feel), hands_(hands) {}

// Defined here because the header merely declares Pilot, and deleting through the unique_ptr needs
// the complete type.
Autoplay::~Autoplay() = default;

void Autoplay::begin() {
    if (request_.unlockAll) unlockAll(game::session(engine_.runtime()).common);
    // The baseline for line(), which subtracts it from the total at the end: 500 here and 740
    // after the run print "240 points earned".
    pointsBefore_ = engine_.store().getInt("Mainscore");
    engine_.scenes().loadScene(game::kMainmenuBuildIndex);
    pilot::PilotPlan plan;
    plan.level = request_.run.level;
    plan.ship = request_.run.ship;
    plan.colour = request_.run.colour;
    plan.practice = request_.practice;
    pilot_ = std::make_unique<pilot::Pilot>(engine_, plan, feel_, hands_);
}

bool Autoplay::beforeFrame() {
    // Counts before testing, so 40000 calls pass and call 40001 returns false without the pilot
    // acting.
    if (++frames_ > kMaxAutoplayFrames) return false;
    pilot_->act();
    if (pilot_->state() == pilot::PilotState::GaveUp) return false;
    // The counter moves only on calls that find the run ended, so the panel gets its
    // kFramesAfterEnd frames however long the run took.
    if (pilot_->state() == pilot::PilotState::RunEnded && ++framesAfterEnd_ > kFramesAfterEnd) return false;
    return true;
}

std::string Autoplay::line(const RunWatch& watch) const {
    std::string text = "level " + std::to_string(request_.run.level) + ", ship " + std::to_string(request_.run.ship) +
                       ", colour " + std::to_string(request_.run.colour) + ": ";
    if (pilot_->state() == pilot::PilotState::GaveUp) return text + "not played: " + pilot_->problem();
    if (watch.end() == RunEnd::None) return text + "not finished after " + std::to_string(frames_) + " frames";
    char seconds[32];
    // Counted from the pilot's run start, which leaves the menu walk out: an end at 75.90 with a
    // start at 4.50 prints "71.40".
    std::snprintf(seconds, sizeof seconds, "%.2f", watch.endTime() - pilot_->runStartTime());
    text += std::string(runEndWord(watch.end())) + " in " + seconds + " s, " +
            std::to_string(engine_.store().getInt("Mainscore") - pointsBefore_) + " points earned";
    if (request_.practice) text += ", practice: " + std::to_string(restarts()) + " restarts";
    return text;
}

int Autoplay::restarts() const {
    const Scene* scene = engine_.scenes().activeScene();
    // A scene without the object, or an object without the component, counts as 0 restarts.
    const GameObject* object = scene ? scene->find("PracticeRun") : nullptr;
    const auto* practice = object ? object->getComponent<game::PracticeRun>() : nullptr;
    return practice ? practice->restarts() : 0;
}

int Autoplay::exitCode(const RunWatch& watch) const {
    return pilot_->state() != pilot::PilotState::GaveUp && watch.end() == RunEnd::Cleared ? 0 : 1;
}

}  // namespace cf::app
