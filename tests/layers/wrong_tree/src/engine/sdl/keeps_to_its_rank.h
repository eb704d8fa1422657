// A backend on the loop, the interface and its own libraries: fine.
#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include "engine/core/slot_pool.h"
#include "engine/loop/engine.h"
#include "engine/ui/ui_focus.h"
