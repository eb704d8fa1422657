// An interface naming the game.
#include "gameplay/playerscript.h"
