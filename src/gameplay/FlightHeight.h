#pragma once
// How high the ship flies over the ground it last rolled on, for what is drawn
// and heard of a flight (the wider view, the engine's pitch). It reads the ship
// and changes nothing.
#include "gameplay/playerscript.h"

namespace cf::game {

class FlightHeight {
public:
    // Once a frame: metres above where the ship last touched a surface, below 0
    // when it drops into a gap; 0 on the ground and at the first call.
    float update(const playerscript& ship) {
        const float y = ship.transform().position().y;
        if (!seen_ || ship.isground) ground_ = y;
        seen_ = true;
        return y - ground_;
    }

private:
    bool seen_ = false;
    float ground_ = 0.0f;  // world height of the ship's centre at its last touch
};

}  // namespace cf::game
