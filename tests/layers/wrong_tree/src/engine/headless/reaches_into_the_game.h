// An engine backend reaching into the game.
#include "platform/input.h"
#include "scenes/menu_scene.h"
