#pragma once
// How each scene's interface is arranged on a phone held sideways or upright
// (services/screen_fit.h); the desktop's arrangement is the scene as built. Called
// by the builders once the whole interface under the canvas exists.
#include "platform/game_object.h"
#include "platform/scene.h"

namespace cf::game {

void arrangeMenu(Scene& scene, GameObject& canvasObject);
void arrangeGameplay(Scene& scene, GameObject& canvasObject);

}  // namespace cf::game
