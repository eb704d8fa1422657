// The pilot's walk through the menu and its part in the run.
#include "pilot/pilot.h"
#include "engine/ui/input_collector.h"

#include <cmath>

#include "engine/loop/engine.h"
#include "pilot/scene_view.h"
#include "platform/game_object.h"
#include "platform/game_time.h"
#include "platform/scene_manager.h"
#include "platform/ui.h"

namespace cf::pilot {

namespace {

constexpr int kStepFrameBudget = 900;  // frames a menu step may wait (15 s at 60 frames a second)
// With six slots, five presses back reach the first colour from any starting slot.
constexpr int kColourSlots = 6;
// Level 15 is still on the first page and level 16 needs the next one. The page button is pressed
// once at most, which covers levels up to 30.
constexpr int kLevelsPerPage = 15;

}  // namespace

struct Pilot::Step {
    std::string name;
    // Runs once a frame until it reports done; may give up through the pilot.
    std::function<bool(Pilot&)> run;
};

Pilot::Pilot(Engine& engine, PilotPlan plan, FlightFeel feel, InputCollector* hands)
    : Pilot(engine, plan, std::make_unique<FlightController>(feel), hands) {}

Pilot::Pilot(Engine& engine, PilotPlan plan, std::unique_ptr<RunFlyer> flyer, InputCollector* hands)
    : engine_(engine),
      hands_(hands ? *hands : engine.input()),
      plan_(plan),
      finder_(engine.scenes()),
      flyer_(std::move(flyer)) {
    // Without menu steps the list stays empty, so act() goes straight to waiting for the run's
    // scene.
    if (plan_.throughMenu) buildMenuSteps();
}

// Defined here because the header only declares Step, and destroying the vector of steps needs the
// complete type.
Pilot::~Pilot() = default;

std::vector<std::string> Pilot::stepNames() const {
    std::vector<std::string> names;
    for (const Step& step : steps_) names.push_back(step.name);
    return names;
}

// Only queues the steps; nothing is pressed yet. runMenuStep() runs them later, one call a frame,
// so the lambdas hold their strings by value: the locals here are gone by then.
void Pilot::buildMenuSteps() {
    const auto click = [this](const std::string& widget) {
        steps_.push_back({"press " + widget, [widget](Pilot& p) { return p.clickWhenReady(widget); }});
    };
    // A check looks once and reports done even when it fails, since giveUp() has already ended the
    // work. waitFor looks again each frame until the step's frame budget runs out.
    const auto check = [this](const std::string& name, std::function<bool(Pilot&)> holds, std::string problem) {
        steps_.push_back({name, [holds, problem](Pilot& p) {
                              if (!holds(p)) p.giveUp(problem);
                              return true;
                          }});
    };
    const auto waitFor = [this](const std::string& name, std::function<bool(Pilot&)> holds) {
        steps_.push_back({name, holds});
    };

    click("btnPlay");
    for (int ship = 1; ship <= plan_.ship; ++ship) {
        click("btnswiperight");
        const std::string shown = "ship " + std::to_string(ship);
        waitFor("see " + shown + " in the middle", [shown](Pilot& p) {
            const GameObject* model = p.finder_.find(shown);
            return model && std::abs(model->transform().position().x) < 1e-3f;
        });
    }
    check(
        "see the ship is open", [](Pilot& p) { return !shown(p.finder_.find("shiplock")); },
        "ship " + std::to_string(plan_.ship) + " is locked (--unlock-all opens every ship and level)");
    click("buttonchangecolor");
    // The colour buttons stop at the first and the last colour: all the way back, then forward.
    for (int i = 1; i < kColourSlots; ++i) click("btncolorchangeship1");
    // Counted from the first slot: colour 3 is three presses forward, colour 0 none.
    for (int i = 0; i < plan_.colour; ++i) click("btncolorchangeship2");
    click("btnnextship");
    if (plan_.level > kLevelsPerPage) click("btnnextpage");
    const std::string levelButton = "level button " + std::to_string(plan_.level);
    check(
        "see the level is open",
        [levelButton](Pilot& p) {
            // A button without a "locked" child counts as open; a button that is not found fails
            // the check like a locked one.
            const GameObject* button = p.finder_.find(levelButton);
            const GameObject* lock = button ? button->findChild("locked") : nullptr;
            return button && !(lock && lock->activeSelf());
        },
        "level " + std::to_string(plan_.level) + " is locked (--unlock-all opens every ship and level)");
    if (plan_.practice)
        waitFor("switch practice on", [](Pilot& p) {
            // The caption decides, not the click, so practice that is already on is not switched
            // off. A press still waiting for its release must finish first: left over, it would
            // make the next click step release it and report done without pressing its own widget.
            const GameObject* caption = p.finder_.find("btnpractice text");
            const Label* label = caption ? caption->getComponent<Label>() : nullptr;
            if (!p.pressedAt_ && label && label->text == "PRACTICE: ON") return true;
            p.clickWhenReady("btnpractice");
            return false;
        });
    click(levelButton);
    waitFor("see the run", [](Pilot& p) { return p.engine_.scenes().activeSceneName() == "Gameplay"; });
}

// The first problem is the one kept. The keys are let go here because act() does nothing once the
// state has changed, so no later frame would release them.
void Pilot::giveUp(std::string problem) {
    if (state_ != PilotState::Working) return;
    state_ = PilotState::GaveUp;
    problem_ = std::move(problem);
    holdKey(Key::Space, false);
    holdKey(Key::C, false);
}

// A click takes at least three calls: the first notes the widget's point, the second finds it
// unchanged and presses, the third releases and returns true. The release uses the stored point
// and does not look the widget up, so it completes even if the press made the widget vanish.
bool Pilot::clickWhenReady(const std::string& widget) {
    InputCollector& input = hands_;
    if (pressedAt_) {
        input.pointerReleased(*pressedAt_);
        pressedAt_.reset();
        lastSeenAt_.reset();
        return true;
    }
    const std::optional<Vec2> point = pressablePoint(engine_, finder_.find(widget));
    // A widget still sliding into place is not pressed: its point must hold still one frame.
    if (point && lastSeenAt_ && *lastSeenAt_ == *point) {
        input.pointerMoved(*point);
        input.pointerPressed(*point);
        pressedAt_ = point;
    }
    // An unreachable widget stores an empty point here, so the wait for a still frame starts over.
    lastSeenAt_ = point;
    return false;
}

// Sends an event only when the key's state changes, so callers may repeat the same wish every
// frame.
void Pilot::holdKey(Key key, bool held) {
    bool& state = key == Key::Space ? spaceHeld_ : colourHeld_;
    if (state == held) return;
    state = held;
    if (held)
        hands_.keyPressed(key);
    else
        hands_.keyReleased(key);
}

void Pilot::runMenuStep() {
    if (stepIndex_ >= steps_.size()) return;
    // A step gets 900 tries and the next call gives up. Frames spent clicking an interruption away
    // do not count, as act() returns before reaching this.
    if (++stepFrames_ > kStepFrameBudget) {
        giveUp("could not " + steps_[stepIndex_].name + " within " + std::to_string(kStepFrameBudget) + " frames");
        return;
    }
    if (steps_[stepIndex_].run(*this)) {
        ++stepIndex_;
        stepFrames_ = 0;
    }
}

void Pilot::flyRun() {
    const SceneManager& scenes = engine_.scenes();
    if (!inRun_) {
        inRun_ = true;
        runStartTime_ = engine_.time().time();
    }
    if (shown(finder_.find("FINISH")) || shown(finder_.find("GAME")) || shown(finder_.find("trialthankyoupanel"))) {
        state_ = PilotState::RunEnded;
        holdKey(Key::Space, false);
        holdKey(Key::C, false);
        return;
    }
    // Level 1 explains itself first: two panels, each with its button.
    for (const char* panelButton : {"btnInstructionOk", "btnTutorialStart"}) {
        // A press in progress goes in whichever button it was made on: clickWhenReady() then only
        // releases at the stored point, so the name passed does not matter.
        if (pressedAt_ || pressablePoint(engine_, finder_.find(panelButton))) {
            clickWhenReady(panelButton);
            return;
        }
    }
    // Released before the flyer is asked, so a switch wanted on the very next frame still sends a
    // new press.
    holdKey(Key::C, false);  // a switch is one press
    const ShipView ship = readShip(finder_.find("Ship"));
    // Keeps the last real sighting when the ship is gone from view.
    if (ship.present) lastShip_ = ship;
    if (!plan_.fly) return;
    // The track stands still and keeps its colours once the run is under way (the
    // ship moves only after the run has painted it), so it is looked at until then.
    if (!trackSettled_) {
        track_ = readTrack(scenes);
        // The first sighting compares the ship's z with itself and cannot settle the track. First
        // seen at z 0 and then at 0.25, it settles on the second look, and the reading just taken
        // is the one kept for the rest of the run.
        trackSettled_ = ship.present && ship.centre.z > firstShipZ_.value_or(ship.centre.z);
        if (ship.present && !firstShipZ_) firstShipZ_ = ship.centre.z;
    }
    const Controls controls = flyer_->decide(track_, ship, engine_.time().deltaTime());
    holdKey(Key::Space, controls.jumpHeld);
    if (controls.switchColour) holdKey(Key::C, true);
}

void Pilot::act() {
    if (state_ != PilotState::Working) return;
    // What a person waves away first: the rating question, a full-screen ad.
    for (const char* dismiss : {"btnNotNow", "btnCloseAd"}) {
        // An interruption waits while another click is pressed, because clickWhenReady() has one
        // stored press and would take that release for its own. Once begun, the dismissal keeps
        // its turn until its click completes, and the menu or run goes on afterwards.
        if (dismissing_ == dismiss || (!dismissing_ && !pressedAt_ && pressablePoint(engine_, finder_.find(dismiss)))) {
            dismissing_ = dismiss;
            if (clickWhenReady(dismiss)) dismissing_ = nullptr;
            return;
        }
    }
    if (stepIndex_ < steps_.size()) {
        runMenuStep();
        return;
    }
    if (engine_.scenes().activeSceneName() != "Gameplay") return;  // still loading
    flyRun();
}

}  // namespace cf::pilot
