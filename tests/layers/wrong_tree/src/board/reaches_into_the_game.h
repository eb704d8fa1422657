// The board is a library of its own.
#include "gameplay/playerscript.h"
