// The bottom of the engine reaching up to a backend.
#include "engine/sdl/sdl_window.h"
