// Game code reaching into the engine.
#include "engine/loop/engine.h"
