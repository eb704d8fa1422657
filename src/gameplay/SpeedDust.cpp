// The streaks beside the track play while the run is live, dash by dash.
#include "gameplay/SpeedDust.h"

#include <cmath>

#include "gameplay/playerscript.h"
#include "platform/game_object.h"
#include "state/game_session.h"

namespace cf::game {

void SpeedDust::onFrame() {
    const playerscript* ship = session(*this).objplayer.get();
    const bool live = ship && session(*this).countdown == 0.0f && ship->endCause == RunEndCause::None;
    for (const Ref<ParticleEmitter>& emitter : emitters) {
        const float along = emitter->transform().position().z;
        const bool onDash = std::fmod(along, periodMetres) + (along < 0.0f ? periodMetres : 0.0f) < dashMetres;
        const bool play = live && onDash;
        if (play == emitter->isPlaying()) continue;
        if (play)
            emitter->play();
        else
            emitter->stop();
    }
}

}  // namespace cf::game
