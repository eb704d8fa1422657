// The app may include anything.
#include <SDL2/SDL.h>
#include "engine/loop/engine.h"
