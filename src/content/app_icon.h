#pragma once
// The game's desktop icon, drawn by code: a dark rounded tile split diagonally
// into the two colours of the blue/green pair, with a white ship seen from above
// flying up across the split. The build writes it as a PNG for the installed game.
#include <cstdint>
#include <vector>

namespace cf::game {

// `size` x `size` RGBA pixels, top row first, edges smoothed over about one pixel.
std::vector<std::uint8_t> drawAppIcon(int size);

}  // namespace cf::game
