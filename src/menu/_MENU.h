#pragma once
// The menu controller of "Mainmenu". Its class-wide values carry the player's
// choice into a run: the run reads the shown ship and colour through
// `_MENU::script` after the menu scene is gone.
// The class name begins with an underscore and a capital, a name C++ reserves;
// it is the game's own name and GCC does not warn about it.
#include <cstdint>
#include <memory>

#include "platform/component.h"

namespace cf::game {

class _MENU : public Component {
public:
    // The colour pair of a run, stored as a 32-bit integer (a run may receive any value).
    enum class ShipColor : std::int32_t { RedOrange = 0, BlueGreen = 1, BlackPurpule = 2 };

    static inline std::shared_ptr<_MENU> script;      // the last menu controller, kept readable
    static inline std::int32_t selectlevel = 0;       // level number of the next run, 1..30
    static inline bool isTrialLevel = false;          // the next run is a trial of a locked level
    static inline ShipColor shipcolor = ShipColor::RedOrange;

    std::int32_t indexShips = 0;  // ship shown in the showroom, 0..12
    std::int32_t indexcolor = 0;  // chosen colour material, 0..5

    static void resetClassValues();
};

}  // namespace cf::game
