#pragma once
// Counts what the ship's body does, for the sounds that follow it: jumps (a kick
// upwards within one physics step, whatever gave it) and landings (touching a
// surface after a while in the air; not the first touch, when the ship settles
// on the track at the start). It sits on the ship's object, beside the
// body, and changes nothing.
#include "platform/component.h"
#include "platform/physics.h"

namespace cf::game {

class FlightSensor : public Component {
public:
    float jumpKick = 3.0f;            // m/s: a rise of the upward speed within one step that counts as a jump
    float landingAirSeconds = 0.15f;  // game seconds without touching a surface before a touch counts as a landing
    float settleSeconds = 0.3f;       // game seconds at the start in which the body settles and nothing counts

    int jumps() const { return jumps_; }
    int landings() const { return landings_; }

protected:
    void onPhysicsStep() override;
    void onContactEnter(const Contact& contact) override;
    void onContactStay(const Contact& contact) override;

private:
    float sinceStart_ = 0.0f;  // game seconds of physics steps
    bool measured_ = false;    // lastRise_ holds a speed
    float lastRise_ = 0.0f;    // m/s up after the last step
    float airSeconds_ = 0.0f;
    bool touched_ = false;  // has touched a surface since the run began
    int jumps_ = 0;
    int landings_ = 0;
};

}  // namespace cf::game
