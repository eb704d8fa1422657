#pragma once
// The ship and colour the showroom shows: the part of the menu controller that a
// run reads after the menu scene is gone. `_MENU` carries it as a base, so the
// run and the rewards read it without knowing the menu.
#include <cstdint>

namespace cf::game {

struct ShowroomPick {
    std::int32_t indexShips = 0;  // ship shown in the showroom, 0..12; read by the run
    std::int32_t indexcolor = 0;  // chosen colour material, 0..5; read by the run
};

}  // namespace cf::game
