// A practice run's restart at a checkpoint.
#include "gameplay/playerscript.h"

namespace cf::game {

void playerscript::restartAt(Vec3 position, bool green) {
    transform().setPosition(position);
    if (rb) rb->setVelocity(Vec3{0.0f});
    if (shipModel().compareTag("green") != green) flipColour(true);  // as the key does, with the flame
    isground = false;
    isgroundvalue = 0.0f;
    click = false;
}

}  // namespace cf::game
