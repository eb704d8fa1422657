// The unlock-by-points panel's text for the shown ship.
#include "menu/UnlockPointsLabel.h"

#include <string>

#include "menu/_MENU.h"

namespace cf::game {

void UnlockPointsLabel::onEnabled() {
    const auto ship = static_cast<std::size_t>(menu->indexShips);
    if (ship >= _MENU::kShipUnlockPoints.size() || _MENU::kShipUnlockPoints[ship] == 0) return;
    label->text = "Reach " + std::to_string(_MENU::kShipUnlockPoints[ship]) + " points to unlock this ship.";
}

}  // namespace cf::game
