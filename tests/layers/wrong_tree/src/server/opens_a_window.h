#pragma once
#include "engine/sdl/sdl_window.h"
