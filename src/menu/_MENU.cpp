// The menu controller's class-wide values.
#include "menu/_MENU.h"

namespace cf::game {

void _MENU::resetClassValues() {
    script.reset();
    selectlevel = 0;
    isTrialLevel = false;
    shipcolor = ShipColor::RedOrange;
}

}  // namespace cf::game
