#pragma once
// The built-in pilot playing a browser page by touch, for the web tests: it looks
// at the screen as always, but its hands are a detached input collector whose
// events become touches that the page dispatches on the canvas (web/page/cf_pre.js,
// Module.cfPilotTouch), so the game sees only what a finger would give it. Its
// clicks are taps where it clicks; its jump key is a finger held on the JUMP
// button, its colour key a tap on COLOUR. It walks the menu and flies the run as
// `autoplay` does (app/autoplay.h): with the page on fixed frame times the run
// ends on the same frame, with the same line, as `autoplay --headless`.
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "app/autoplay_command.h"
#include "engine/ui/input_collector.h"
#include "pilot/flight_controller.h"
#include "platform/input.h"

namespace cf {
class Engine;
}
namespace cf::app {
class Autoplay;
class RunWatch;
}  // namespace cf::app

namespace cf::web {

class TouchPilot {
public:
    // Loads the main menu and starts the walk, as `autoplay` does.
    TouchPilot(Engine& engine, const app::AutoplayRequest& request, pilot::FlightFeel feel);
    ~TouchPilot();

    // Before each frame: the pilot decides, and its touches go to the page; once
    // the autoplay is over (the frame `autoplay` stops on) the result line is kept
    // and the pilot's hands are still.
    void act(const app::RunWatch& watch);
    // "working", "run-ended" or "gave-up: <why>".
    std::string state() const;
    // The line `autoplay` prints, once it is over; "" before.
    const std::string& result() const { return result_; }

private:
    void relay(const InputEvent& event);
    void touch(const char* phase, int finger, Vec2 point);

    Engine& engine_;
    InputCollector hands_;
    std::unique_ptr<app::Autoplay> autoplay_;
    std::string result_;
    std::array<std::optional<Vec2>, 3> down_;  // where each finger went down, while it is down
};

}  // namespace cf::web
