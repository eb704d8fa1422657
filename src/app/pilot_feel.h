#pragma once
// The pilot's feel for the jump, from the run's own motion values.
#include "pilot/flight_controller.h"
#include "scenes/gameplay_tuning.h"

namespace cf::app {

inline pilot::FlightFeel pilotFeel() {
    pilot::FlightFeel feel;
    // The take-off kick acts for one physics step.
    feel.jumpSpeed = game::tuning::kUpspeed * 0.02f / game::tuning::kShipMass;
    feel.gravity = game::tuning::kGravity;
    return feel;
}

}  // namespace cf::app
