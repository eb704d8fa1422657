#include "app/run_game.h"

#include <cstdio>

namespace cf::app {

// Replaced by the real loop once the engine lands.
int runGame(const CommonOptions&) {
    std::fputs("colourflight: the game loop is not built yet\n", stderr);
    return 1;
}

}  // namespace cf::app
