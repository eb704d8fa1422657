#pragma once
// A design check of a level's geometry: the ship as a box moving at the run's
// forward speed along z, with the jump arc of the motion values, flown by a simple
// ideal player or by nobody. It knows nothing of the engine's physics, contacts or
// input; it tells whether the track can be flown at all, not that the game flies it
// (the built-in pilot checks that later, through real input).
#include <string>
#include <vector>

#include "content/level_data.h"

namespace cf::game::test {

enum class Player {
    Ideal,    // switches to the colour of the next block it will touch; jumps each gap and obstacle
    NoInput,  // never switches, never jumps
};

struct Flight {
    enum class End { Finished, WrongColour, Obstacle, Fell, Wall, TimedOut };
    End end = End::TimedOut;
    float z = 0.0f;        // m, ship centre when the flight ended
    float seconds = 0.0f;  // flight time until then
    int switches = 0;
    int jumps = 0;
    // The shortest time between two first contacts that need different colours:
    // how quickly a player has to switch. Infinity when no switch is needed.
    float shortestSwitchWindow = 0.0f;
    // The shortest ground run between a landing and the take-off over a gap that
    // follows it (m). Infinity when no gap follows a landing.
    float shortestRunUpToGap = 0.0f;
    std::string detail;  // what ended the flight, for failure messages
};

// `lateBy`: seconds the ideal player takes off after (negative: before) its planned
// point on every jump, to see that a level does not ask for perfect timing.
Flight fly(const LevelData& level, Player player, float lateBy = 0.0f);
const char* endName(Flight::End end);

}  // namespace cf::game::test
