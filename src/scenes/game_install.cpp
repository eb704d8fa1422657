// Scene registration and the menu's hand-over to a run.
#include "scenes/game_install.h"

#include <memory>
#include <string>

#include "platform/kv_store.h"
#include "platform/runtime.h"
#include "platform/scene_manager.h"
#include "scenes/gameplay_look.h"
#include "scenes/gameplay_scene.h"
#include "scenes/menu_scene.h"
#include "state/commonfunction.h"

namespace cf::game {

void installGame(Runtime& runtime) {
    commonfunction::attach(runtime);
    SceneManager& scenes = runtime.scenes();
    // Tests reinstall after resetting the class-wide values; the scenes stay registered.
    if (!scenes.hasScene(kMainmenuScene)) scenes.registerScene(kMainmenuScene, kMainmenuBuildIndex, buildMenuScene);
    if (!scenes.hasScene(kGameplayScene)) scenes.registerScene(kGameplayScene, kGameplayBuildIndex, buildGameplayScene);
}

void startAdService() {
    commonfunction starter;
    starter.initads();
}

// The run's materials and the pairs' table name the same ship materials slot by slot.
constexpr bool pairsNameTheRunsMaterials() {
    for (int slot = 0; slot < look::kColourSlots; ++slot)
        if (shipMaterialOfSlot(slot) != look::kShipMaterialNames[static_cast<std::size_t>(slot)]) return false;
    return true;
}
static_assert(pairsNameTheRunsMaterials());

void prepareRun(const RunChoice& choice) {
    auto menu = std::make_shared<_MENU>();
    menu->indexShips = choice.ship;
    menu->indexcolor = choice.colour;
    _MENU::script = menu;
    _MENU::selectlevel = choice.level;
    // The menu reads the name off its showroom renderer, whose first read makes the instance.
    const std::string shown = std::string(shipMaterialOfSlot(choice.colour)) + std::string(kInstanceSuffix);
    if (const auto pair = colourPairOfMaterial(shown)) _MENU::shipcolor = *pair;

    commonfunction::loadLockMaps();
}

void launchRun(SceneManager& scenes, const RunChoice& choice) {
    prepareRun(choice);
    scenes.loadScene(kGameplayBuildIndex);
}

}  // namespace cf::game
