#pragma once
// The colour pair of a run (`_MENU::ShipColor`), stored as a 32-bit integer; a run
// may receive any value.
#include <cstdint>

namespace cf::game {

enum class ShipColor : std::int32_t { RedOrange = 0, BlueGreen = 1, BlackPurpule = 2 };

}  // namespace cf::game
