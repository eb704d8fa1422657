#pragma once
// How a run stands, in words: for the command line's report of a run and for
// bench/run's frame trace, which counts a level's frames in flight apart from its
// countdown, its pause and its end panels.
namespace cf {
class Runtime;
namespace game {
class playerscript;
}
}  // namespace cf

namespace cf::app {

// The end panel a run shows: "level cleared", "game over", "trial over"; else
// "still flying"; "not started" without a ship.
const char* runOutcome(const game::playerscript* ship);

// What the frame shows: "menu" (no run), "countdown", "flight", "paused" (time
// stopped under no end panel), "game-over", or "ended" (cleared, a trial's end).
const char* framePhase(Runtime& runtime);

}  // namespace cf::app
