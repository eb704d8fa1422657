#pragma once
// The figures of a level's difficulty, from its track alone: how long it is, how
// often the colour must change, its gaps and obstacles, and the least time a player
// has between two things to do at the run's speed.
#include "content/level_data.h"

namespace cf::game {

struct LevelFigures {
    float length = 0.0f;            // m from the ship's start to the finish gate
    float seconds = 0.0f;           // at the forward speed
    int switches = 0;               // colour changes between blocks met one after another
    float switchesPerMinute = 0.0f;
    int gaps = 0;
    int obstacles = 0;
    // Seconds between the two closest events (a colour change, a gap's edge, an
    // obstacle) before the finish; 0 when the level has fewer than two.
    float shortestReaction = 0.0f;
};

LevelFigures levelFigures(const LevelData& level, float forwardSpeed, float shipStartZ);

}  // namespace cf::game
