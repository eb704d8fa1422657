// Game code talking to SDL.
#include <SDL2/SDL.h>
#include <vector>
