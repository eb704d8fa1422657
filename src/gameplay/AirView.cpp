// The camera's field of view, wider while the ship is in the air.
#include "gameplay/AirView.h"

#include <algorithm>

#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/game_time.h"
#include "platform/runtime.h"
#include "state/game_session.h"

namespace cf::game {

void AirView::onFirstFrame() {
    if (Camera* camera = gameObject().getComponent<Camera>()) camera->fieldOfViewDegrees = fieldOfView();
}

// Eased at both ends, so the view starts and stops widening gently.
float AirView::fieldOfView() const {
    const float eased = share_ * share_ * (3.0f - 2.0f * share_);
    return groundDegrees + widenDegrees * eased;
}

void AirView::onFrame() {
    const playerscript* ship = session(*this).objplayer.get();
    Camera* camera = gameObject().getComponent<Camera>();
    if (!ship || !camera) return;
    const bool airborne = height_.update(*ship) > airborneHeight;
    const float dt = runtime().time().deltaTime();
    if (airborne)
        share_ = easeInSeconds > 0.0f ? std::min(1.0f, share_ + dt / easeInSeconds) : 1.0f;
    else
        share_ = easeOutSeconds > 0.0f ? std::max(0.0f, share_ - dt / easeOutSeconds) : 0.0f;
    camera->fieldOfViewDegrees = fieldOfView();
}

}  // namespace cf::game
