#pragma once
// The "Gameplay" scene, build index 1: the ship, the chase camera, the 30 tracks,
// the run's sounds and its interface, every component value set and every
// reference wired.
#include "state/build_indices.h"  // kGameplayScene, kGameplayBuildIndex

namespace cf {
class Scene;
}

namespace cf::game {

// Reads _MENU::selectlevel: the level-cleared panel of the last level has no "Next".
// Sets the physics world's gravity.
void buildGameplayScene(Scene& scene);

}  // namespace cf::game
