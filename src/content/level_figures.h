#pragma once
// The figures of a level's difficulty, from its track alone: how long it is, how
// often the colour must change, its gaps and obstacles, the least time a player
// has between two things to do at the run's speed, and its pacing: how soon the
// first thing to do comes and the longest stretch with nothing to do.
//
// A thing to do (a decision) is a gap's near edge, an obstacle's near face or the
// start of a block in the other colour than the block before it. Its moment is when
// the ship's nose, flying at the forward speed from its start, reaches that place:
// the latest the jump or switch can wait (a jump over an obstacle starts about
// 0.4 s before). The figures come from the track, not from a pilot's flight, so a
// content test checks them without the engine and a pilot's habits (how early it
// switches) do not move them.
#include "content/level_data.h"

namespace cf::game {

struct LevelFigures {
    float length = 0.0f;   // m from the ship's start to the finish gate
    float seconds = 0.0f;  // at the forward speed
    int switches = 0;      // colour changes between blocks met one after another
    float switchesPerMinute = 0.0f;
    int gaps = 0;
    int obstacles = 0;
    // Seconds between the two closest events (a colour change, a gap's edge, an
    // obstacle) before the finish; 0 when the level has fewer than two.
    float shortestReaction = 0.0f;
    // Seconds from the run going live (the ship leaving its start) to the first
    // decision; the whole flight when there is none.
    float firstAction = 0.0f;
    // The longest time without a decision: from going live to the first, between
    // two, or from the last to the finish gate.
    float longestIdle = 0.0f;
};

// `shipStartZ`: the ship's centre at the start; `shipNose`: its nose ahead of the centre (m).
LevelFigures levelFigures(const LevelData& level, float forwardSpeed, float shipStartZ, float shipNose);

}  // namespace cf::game
