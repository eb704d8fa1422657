#pragma once
// What the window's pause request (focus lost, a controller's Start) does to the game.
namespace cf {
class Runtime;
}  // namespace cf

namespace cf::game {

// Presses the run's pause button, GameManger::btnpausegame, in the engine of
// `runtime` when a run is live: the active scene is "Gameplay", the countdown is
// over (exactly 0), the run's controller and ship are set and belong to that
// scene, the ship's object is active, the pause button is on screen (trial runs have none),
// the time scale is exactly 1 and no end panel is shown. Otherwise it does nothing;
// it never unpauses.
void pauseLiveRun(Runtime& runtime);

}  // namespace cf::game
