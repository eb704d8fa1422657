// Ship thresholds from the menu's table.
#include "server/unlock_rules.h"

#include "menu/_MENU.h"

namespace cf::server {

int shipFactorBand(int ship) {
    if (ship <= 1) return 1;
    if (ship <= 6) return 2;
    return 3;
}

// The walk stops at the first threshold not reached, so a ship counts only when each one before it
// is reached too. A total equal to a threshold opens its ship: with 100 and 250 for ships 2 and 3,
// 249 gives 2 and 250 gives 3.
int highestShipOpened(std::int64_t verifiedTotal) {
    int ship = 1;
    for (int n = 2; n < static_cast<int>(game::_MENU::kShipUnlockPoints.size()); ++n) {
        if (verifiedTotal < game::_MENU::kShipUnlockPoints[static_cast<std::size_t>(n)]) break;
        ship = n;
    }
    return ship;
}

std::string unlockTableLua() {
    std::string lua = "{";
    for (int n = 2; n < static_cast<int>(game::_MENU::kShipUnlockPoints.size()); ++n) {
        if (n > 2) lua += ",";
        lua += "{" + std::to_string(game::_MENU::kShipUnlockPoints[static_cast<std::size_t>(n)]) + "," +
               std::to_string(shipFactorBand(n)) + "}";
    }
    return lua + "}";
}

}  // namespace cf::server
