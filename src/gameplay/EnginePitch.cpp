// The pitch of the ship's engine from its height and what it is doing.
#include "gameplay/EnginePitch.h"

#include <algorithm>
#include <cmath>

#include "gameplay/FlightSensor.h"
#include "platform/game_object.h"
#include "platform/game_time.h"
#include "platform/runtime.h"
#include "state/game_session.h"

namespace cf::game {

float EnginePitch::target(float above, float upSpeed, float sinceLanding) const {
    float pitch = 1.0f;
    // Off the ground by more than the body's settling on its contacts.
    constexpr float kAirborne = 0.05f;  // m
    constexpr float kMoving = 0.5f;     // m/s up or down
    if (above > kAirborne) {
        pitch += airRise * std::min(above / fullHeight, 1.0f);
        if (upSpeed > kMoving) pitch += climbRise;
        if (upSpeed < -kMoving) pitch -= descentDrop;
    } else if (above < -kAirborne) {
        pitch -= gapDrop * std::min(-above / gapDepth, 1.0f);
    }
    if (sinceLanding < landingSeconds) pitch -= landingDip * (1.0f - sinceLanding / landingSeconds);
    return pitch;
}

void EnginePitch::onFrame() {
    playerscript* ship = session(*this).objplayer.get();
    if (!ship || !ship->enginesound) return;
    const float above = height_.update(*ship);
    const float dt = runtime().time().deltaTime();
    sinceLanding_ += dt;
    if (const FlightSensor* sensor = ship->gameObject().getComponent<FlightSensor>()) {
        if (sensor->landings() != landings_) sinceLanding_ = 0.0f;
        landings_ = sensor->landings();
    }
    const float upSpeed = ship->rb ? ship->rb->velocity().y : 0.0f;
    const float aim = target(above, upSpeed, sinceLanding_);
    const float along = glideSeconds > 0.0f ? 1.0f - std::exp(-dt / glideSeconds) : 1.0f;
    pitch_ += (aim - pitch_) * along;
    ship->enginesound->setPitch(pitch_);
}

}  // namespace cf::game
