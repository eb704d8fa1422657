// The run's one opening call.
#include "scenes/run_opening.h"

namespace cf::game {

void RunOpening::onFirstFrame() {
    ship->instruction();
    camera->Check();
}

}  // namespace cf::game
