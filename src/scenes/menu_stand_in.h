#pragma once
// A placeholder "Mainmenu" (build index 0) until the real menu scene exists: the
// menu controller's object, so `_MENU::script` has a home, and a label saying the
// menu is on its way. It lets every load of build index 0 work.
namespace cf {
class Scene;
}

namespace cf::game {

inline constexpr const char* kMainmenuScene = "Mainmenu";
inline constexpr int kMainmenuBuildIndex = 0;

void buildMenuStandIn(Scene& scene);

}  // namespace cf::game
