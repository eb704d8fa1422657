// Jumps and landings seen in the ship's motion and contacts.
#include "gameplay/FlightSensor.h"

#include "platform/game_object.h"
#include "platform/game_time.h"
#include "platform/runtime.h"

namespace cf::game {

void FlightSensor::onPhysicsStep() {
    // Runs before this step's impulses and world step: the speed seen here is the
    // last step's outcome.
    const RigidBody* body = gameObject().getComponent<RigidBody>();
    if (!body) return;
    const float rise = body->velocity().y;
    sinceStart_ += runtime().time().deltaTime();
    if (sinceStart_ < settleSeconds) return;  // the body settles onto the track
    // A second kick while already climbing belongs to the same jump; a landing
    // stops a fall (a rise from below zero to about zero) and is no jump.
    if (measured_ && rise - lastRise_ > jumpKick && lastRise_ < jumpKick && rise > jumpKick) ++jumps_;
    lastRise_ = rise;
    measured_ = true;
    airSeconds_ += runtime().time().deltaTime();
}

void FlightSensor::onContactEnter(const Contact& contact) {
    if (!contact.other->compareTag("surface")) return;
    // The first touch is the ship settling on the track at the start, not a landing.
    if (touched_ && airSeconds_ >= landingAirSeconds) ++landings_;
    touched_ = true;
    airSeconds_ = 0.0f;
}

void FlightSensor::onContactStay(const Contact& contact) {
    if (!contact.other->compareTag("surface")) return;
    touched_ = true;
    airSeconds_ = 0.0f;
}

}  // namespace cf::game
