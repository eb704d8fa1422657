// The camera's field of view, wider while the ship is in the air.
#include "gameplay/AirView.h"

#include <algorithm>
#include <cmath>

#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/game_time.h"
#include "platform/runtime.h"
#include "state/game_session.h"

namespace cf::game {

void AirView::onFirstFrame() {
    if (Camera* camera = gameObject().getComponent<Camera>()) camera->fieldOfViewDegrees = fieldOfView();
}

void AirView::onFrame() {
    const playerscript* ship = session(*this).objplayer.get();
    Camera* camera = gameObject().getComponent<Camera>();
    if (!ship || !camera) return;
    const float above = height_.update(*ship);
    const float target = std::clamp(above / fullHeight, 0.0f, 1.0f);
    const float dt = runtime().time().deltaTime();
    // An even approach whatever the frame rate: the same share of the way per game second.
    const float along = easeSeconds > 0.0f ? 1.0f - std::exp(-dt / easeSeconds) : 1.0f;
    share_ += (target - share_) * along;
    camera->fieldOfViewDegrees = fieldOfView();
}

}  // namespace cf::game
