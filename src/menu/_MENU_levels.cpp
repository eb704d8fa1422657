// The level grid and the launch of a run: markers by lock state, the click on a
// level, the colour pair taken from the shown ship's material, and the loading
// screen over the background load of "Gameplay".
#include <string>

#include "menu/_MENU.h"
#include "menu/colour_pairs.h"
#include "platform/runtime.h"
#include "platform/scene_manager.h"
#include "state/build_indices.h"
#include "state/commonfunction.h"
#include "state/game_session.h"

namespace cf::game {

void _MENU::setLevels() {
    for (int i = 0; i < commonfunction::totalLevels; ++i) {
        const std::string state = session(*this).common.getGameDictionaryData(commonfunction::levelKey(i));
        GameObject& button = *levels[static_cast<std::size_t>(i)];
        if (state == "no") {
            button.findChild("locked")->setActive(false);
            button.findChild("Unlocked")->setActive(true);
        } else if (state == "yes") {
            button.findChild("locked")->setActive(true);
            button.findChild("Unlocked")->setActive(false);
        } else if (state == "clear") {
            button.findChild("locked")->setActive(false);
            button.findChild("Unlocked")->setActive(false);
            button.findChild("Cleared")->setActive(true);
        }
    }
}

void _MENU::levelclick(int levelnumber) {
    againloadvideo();
    const std::string state = session(*this).common.getGameDictionaryData(commonfunction::levelKey(levelnumber));
    if (state == "yes") {
        isclosedwithreward = 2;
        session(*this).selectlevel = levelnumber + 1;
        rewardpanel->setActive(true);
        return;
    }
    if (state == "no" || state == "clear") {
        launchFromShownShip();
        session(*this).selectlevel = levelnumber + 1;
    }
}

std::string _MENU::shownShipMaterialName() {
    return Ships[static_cast<std::size_t>(indexShips)]->getComponent<MeshRenderer>()->material()->name;
}

// Three separate tests, the name read afresh for each; a launch does not change
// it, so at most one of them launches.
void _MENU::launchFromShownShip() {
    if (isMaterialOfPair(shownShipMaterialName(), ShipColor::BlackPurpule)) blackpurple();
    if (isMaterialOfPair(shownShipMaterialName(), ShipColor::BlueGreen)) bluegreen();
    if (isMaterialOfPair(shownShipMaterialName(), ShipColor::RedOrange)) redorange();
}

void _MENU::redorange() {
    session(*this).shipcolor = ShipColor::RedOrange;
    startSequence(loadingscene());
}

void _MENU::bluegreen() {
    session(*this).shipcolor = ShipColor::BlueGreen;
    startSequence(loadingscene());
}

void _MENU::blackpurple() {
    session(*this).shipcolor = ShipColor::BlackPurpule;
    startSequence(loadingscene());
}

_MENU::LoadingBar _MENU::loadingBar(float progress) {
    if (progress == 0.9f) return {1.0f, true};
    return {progress, false};
}

Sequence _MENU::loadingscene() {
    loadingscreen->setActive(true);
    const std::shared_ptr<AsyncLoad> load = runtime().scenes().loadSceneAsync(kGameplayBuildIndex);
    load->setAllowActivation(false);
    while (true) {
        if (load->isDone()) co_return;
        const LoadingBar bar = loadingBar(load->progress());
        slider->setValue(bar.value);
        if (bar.allowActivation) load->setAllowActivation(true);
        co_await NextFrame{};
    }
}

}  // namespace cf::game
