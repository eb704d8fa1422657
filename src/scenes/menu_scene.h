#pragma once
// The "Mainmenu" scene, build index 0: the menu controller with its start screen,
// ship showroom, level grid, panels and loading screen, the menu's sounds, every
// component value set and every reference wired. The program starts here.
namespace cf {
class Scene;
}

namespace cf::game {

inline constexpr const char* kMainmenuScene = "Mainmenu";
inline constexpr int kMainmenuBuildIndex = 0;

void buildMenuScene(Scene& scene);

}  // namespace cf::game
