// The menu's side of the rewards that is in place so far: the per-frame step that
// turns earned rewards into panels, the reload of the ads, and the close buttons
// of the video offer and of the two lock panels.
#include <string>

#include "menu/_MENU.h"
#include "platform/runtime.h"
#include "platform/scene_manager.h"
#include "state/commonfunction.h"

namespace cf::game {

// Repeated every frame while a flag holds, so its panel cannot stay hidden.
void _MENU::rewardFlags() {
    if (isrewardedready) rewardesdscorepanel->setActive(true);
    if (isrewardsready2) {
        isTrialLevel = true;
        rewardedscenestart->setActive(true);
    }
}

void _MENU::againloadvideo() { commonfunction::adLoad(); }

void _MENU::buttonclosereward() { rewardpanel->setActive(false); }

void _MENU::btnclosesharepanel() {
    const std::string state = commonfunction::getShipDictionaryData(commonfunction::shipKey(script->indexShips));
    if (state == "no") {
        // Unlocked by the share: the menu restarts and shows it unlocked.
        runtime().scenes().loadScene("Mainmenu");
        return;
    }
    invoke("touchOn", 0.5f);
    shippp->setActive(true);
    sharingpanel->setActive(false);
    if (state == "yes") buttonchangecolor->setActive(false);
}

void _MENU::btncloseforRewardInform() {
    invoke("touchOn", 0.3f);
    shippp->setActive(true);
    rewardforunlockpanel->setActive(false);
}

}  // namespace cf::game
