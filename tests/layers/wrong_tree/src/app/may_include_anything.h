// The app may include anything.
#include "engine/loop/engine.h"
#include <SDL2/SDL.h>
