#pragma once
// Starts the game loop for `colourflight play` (window or headless).
#include "app/options.h"

namespace cf::app {

int runGame(const CommonOptions& options);  // exit code

}  // namespace cf::app
