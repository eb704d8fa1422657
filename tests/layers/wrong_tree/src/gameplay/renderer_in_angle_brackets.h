// Game code reaching the renderer through angle brackets.
#include <engine/sdl/gl_renderer.h>
