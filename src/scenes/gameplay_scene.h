#pragma once
// The "Gameplay" scene, build index 1: the ship, the chase camera, the 30 tracks,
// the run's sounds and its interface, every component value set and every
// reference wired.
namespace cf {
class Scene;
}

namespace cf::game {

inline constexpr const char* kGameplayScene = "Gameplay";
inline constexpr int kGameplayBuildIndex = 1;

// Reads _MENU::selectlevel: the level-cleared panel of the last level has no "Next".
// Sets the physics world's gravity.
void buildGameplayScene(Scene& scene);

}  // namespace cf::game
