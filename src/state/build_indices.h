#pragma once
// The game's two scenes by name and build index, in one place: the scene
// registration, the controllers that switch scenes and the commands read them.
namespace cf::game {

inline constexpr const char* kMainmenuScene = "Mainmenu";
inline constexpr int kMainmenuBuildIndex = 0;  // the program starts here
inline constexpr const char* kGameplayScene = "Gameplay";
inline constexpr int kGameplayBuildIndex = 1;

}  // namespace cf::game
