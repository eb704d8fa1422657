#pragma once
// The "Mainmenu" scene, build index 0: the menu controller with its start screen,
// ship showroom, level grid, panels and loading screen, the menu's sounds, every
// component value set and every reference wired. The program starts here.
#include "state/build_indices.h"  // kMainmenuScene, kMainmenuBuildIndex

namespace cf {
class Scene;
}

namespace cf::game {

// ms between two collections of the chest, on every platform profile, unless the
// settings' chestWaitMs says otherwise.
inline constexpr float kMenuChestWaitMs = 10.0f * 60.0f * 1000.0f;

void buildMenuScene(Scene& scene);

}  // namespace cf::game
