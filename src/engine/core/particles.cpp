/*
 * Switches an emitter on and off, counting each play so repeats show.
 */
#include "platform/particles.h"

namespace cf {

void ParticleEmitter::play() {
    playing_ = true;
    ++playCount_;
}

void ParticleEmitter::stop() { playing_ = false; }

void ParticleEmitter::onEnabled() {
    if (playOnEnable) play();
}

}  // namespace cf
