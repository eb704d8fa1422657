#pragma once
// The pilot's walk from the start screen to the end of a run, as `autoplay` drives
// it, for any host that runs the frames: the terminal's loop, or a browser page
// whose frames come from its animation callback. Call begin() once the session is
// open, beforeFrame() before every frame until it says false, then line().
// Given the same level, ship, colour, feel, store and frame times, every host ends on
// the same frame with the same line.
#include <cstdint>
#include <memory>
#include <string>

#include "app/autoplay_command.h"
#include "app/run_watch.h"
#include "pilot/flight_controller.h"

namespace cf {
class Engine;
class InputCollector;
}  // namespace cf
namespace cf::pilot {
class Pilot;
}

namespace cf::app {

class Autoplay {
public:
    // `feel`: the pilot's (app::pilotFeel() for `autoplay`); `hands`: where its input
    // goes, null for the engine's own collector. The engine (and `hands`) must
    // outlive the autoplay.
    Autoplay(Engine& engine, const AutoplayRequest& request, pilot::FlightFeel feel, InputCollector* hands = nullptr);
    ~Autoplay();
    Autoplay(const Autoplay&) = delete;
    Autoplay& operator=(const Autoplay&) = delete;

    // Opens the locks when asked, notes the points and loads the main menu.
    void begin();
    // The pilot acts; false once it is over: the end panel has shown for
    // kFramesAfterEnd frames, the pilot gave up, or the frame limit was reached.
    bool beforeFrame();
    // The result line without its newline, and the exit code: 0 when cleared.
    //   level 12, ship 0, colour 0: cleared in 71.40 s, 240 points earned
    //   level 2, ship 0, colour 0: not played: <why>
    //   level 3, ship 0, colour 0: cleared in 40.12 s, 0 points earned, practice: 2 restarts
    std::string line(const RunWatch& watch) const;
    int exitCode(const RunWatch& watch) const;

    const pilot::Pilot& pilot() const { return *pilot_; }

private:
    int restarts() const;  // how often the practice took the ship back to a checkpoint

    Engine& engine_;
    AutoplayRequest request_;
    pilot::FlightFeel feel_;
    InputCollector* hands_;
    std::unique_ptr<pilot::Pilot> pilot_;
    std::int32_t pointsBefore_ = 0;
    long frames_ = 0;
    long framesAfterEnd_ = 0;
};

}  // namespace cf::app
