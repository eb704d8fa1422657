#pragma once
// The built-in pilot: a player program that looks at the screen (the scene's
// widgets, the track and the ship) and acts only through the input layer, as a
// person would: it clicks the menu's buttons at their place on screen and flies
// with the Space and C keys. Call act() before every frame; it puts that frame's
// input into the engine's input collector and never calls into the game.
//
// Through the menu it goes: start screen Play -> showroom, browse to the ship ->
// colour mode, the colour -> Next -> level grid, its page, practice on when asked ->
// the level. In the
// run it passes level 1's two panels, then flies until an end panel shows.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/input_collector.h"
#include "pilot/flight_controller.h"
#include "pilot/scene_view.h"
#include "platform/input.h"

namespace cf {
class Engine;
}

namespace cf::pilot {

struct PilotPlan {
    int level = 1;            // 1..30
    int ship = 0;             // 0..12
    int colour = 0;           // 0..5, the showroom's colour slot
    bool throughMenu = true;  // false: the run is started for it (it only plays the run)
    bool fly = true;          // false: passes level 1's panels and otherwise does nothing
    bool practice = false;    // through the menu: switches the grid's practice on before the level
};

enum class PilotState { Working, RunEnded, GaveUp };

class Pilot {
public:
    // `hands`: where its input goes; null for the engine's own input collector (a
    // test hands it a detached one to see that it plays through input alone).
    Pilot(Engine& engine, PilotPlan plan, FlightFeel feel = {}, InputCollector* hands = nullptr);
    // Flies the run with `flyer` (the novice, say) in place of the exact flight.
    Pilot(Engine& engine, PilotPlan plan, std::unique_ptr<RunFlyer> flyer, InputCollector* hands = nullptr);
    ~Pilot();
    Pilot(const Pilot&) = delete;
    Pilot& operator=(const Pilot&) = delete;

    void act();
    PilotState state() const { return state_; }
    // Why it gave up (a locked ship or level, a button that never became reachable).
    const std::string& problem() const { return problem_; }
    // Game time at which the pilot first saw the run's scene (0 before).
    double runStartTime() const { return runStartTime_; }

    // The ship as the pilot last saw it in the run.
    const ShipView& lastShip() const { return lastShip_; }

    // The menu's steps, in order, for logs and tests ("press btnPlay", ...).
    std::vector<std::string> stepNames() const;

private:
    struct Step;
    void buildMenuSteps();
    void runMenuStep();
    void flyRun();
    bool clickWhenReady(const std::string& widget);  // true once the click is complete
    void giveUp(std::string problem);
    void holdKey(Key key, bool held);

    Engine& engine_;
    InputCollector& hands_;
    PilotPlan plan_;
    PilotState state_ = PilotState::Working;
    std::string problem_;
    ObjectFinder finder_;
    std::vector<Step> steps_;
    std::size_t stepIndex_ = 0;
    int stepFrames_ = 0;
    // A click in progress: pressed at this point last frame, released this frame.
    std::optional<Vec2> pressedAt_;
    std::optional<Vec2> lastSeenAt_;
    const char* dismissing_ = nullptr;  // the interruption being clicked away  // the widget's point one frame ago (a
                                        // sliding widget is not clicked)
    bool inRun_ = false;
    double runStartTime_ = 0.0;
    bool spaceHeld_ = false, colourHeld_ = false;
    std::unique_ptr<RunFlyer> flyer_;
    TrackView track_;
    ShipView lastShip_;
    bool trackSettled_ = false;
    std::optional<float> firstShipZ_;
};

}  // namespace cf::pilot
