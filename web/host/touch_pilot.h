#pragma once
// The built-in pilot playing a browser page by touch, for the web tests: it looks
// at the screen as always, but its hands are a detached input collector whose
// events become touches that the page dispatches on the canvas (web/page/cf_pre.js,
// Module.cfPilotTouch), so the game sees only what a finger would give it. Its
// clicks are taps where it clicks; its jump key is a finger held on the JUMP
// button, its colour key a tap on COLOUR.
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "pilot/flight_controller.h"

#include "engine/ui/input_collector.h"
#include "platform/input.h"

namespace cf {
class Engine;
}
namespace cf::pilot {
class Pilot;
struct PilotPlan;
}  // namespace cf::pilot

namespace cf::web {

class TouchPilot {
public:
    TouchPilot(Engine& engine, const pilot::PilotPlan& plan, pilot::FlightFeel feel);
    ~TouchPilot();

    // Before each frame: the pilot decides, and its touches go to the page.
    void act();
    // "working", "run-ended" or "gave-up: <why>".
    std::string state() const;

private:
    void relay(const InputEvent& event);
    void touch(const char* phase, int finger, Vec2 point);

    Engine& engine_;
    InputCollector hands_;
    std::unique_ptr<pilot::Pilot> pilot_;
    std::array<std::optional<Vec2>, 3> down_;  // where each finger went down, while it is down
};

}  // namespace cf::web
