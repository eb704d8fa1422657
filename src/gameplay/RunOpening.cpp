// The run's one opening call.
#include "gameplay/RunOpening.h"

namespace cf::game {

void RunOpening::onFirstFrame() {
    ship->instruction();
    camera->Check();
}

}  // namespace cf::game
