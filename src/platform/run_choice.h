#pragma once
// The run a player picks in the menu: the level, the showroom's ship and its
// colour slot. Plain data, so that the game, the pilot, the replays and the
// commands all name a run the same way.
namespace cf {

struct RunChoice {
    int level = 1;   // 1..30
    int ship = 0;    // 0..12
    int colour = 0;  // 0..5, the showroom's colour slot (0 red, 1 orange, 2 blue, 3 green, 4 black, 5 purple)
    bool operator==(const RunChoice&) const = default;
};

}  // namespace cf
