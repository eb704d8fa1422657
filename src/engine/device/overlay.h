#pragma once
// The root of a service's own screens: a canvas drawn above the game, made in the
// active scene once one is live. Build its children, then keep it alive across
// scene loads (SceneManager::keepAlive) so it follows the player everywhere.
#include "platform/game_object.h"

namespace cf {

class Runtime;

// nullptr while no scene is live yet.
GameObject* makeOverlayRoot(Runtime& runtime, const char* name, int sortOrder);

}  // namespace cf
