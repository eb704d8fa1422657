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
#include "state/game_session.h"

namespace cf::game {

void installGame(Runtime& runtime) {
    startGameSession(runtime);
    SceneManager& scenes = runtime.scenes();
    // Tests reinstall to start the program afresh; the scenes stay registered.
    if (!scenes.hasScene(kMainmenuScene)) scenes.registerScene(kMainmenuScene, kMainmenuBuildIndex, buildMenuScene);
    if (!scenes.hasScene(kGameplayScene)) scenes.registerScene(kGameplayScene, kGameplayBuildIndex, buildGameplayScene);
}

void startAdService(Runtime& runtime) { session(runtime).common.initads(); }

// The run's materials and the pairs' table name the same ship materials slot by slot.
constexpr bool pairsNameTheRunsMaterials() {
    for (int slot = 0; slot < look::kColourSlots; ++slot)
        if (shipMaterialOfSlot(slot) != look::kShipMaterialNames[static_cast<std::size_t>(slot)]) return false;
    return true;
}
static_assert(pairsNameTheRunsMaterials());

void prepareRun(GameSession& session, const RunChoice& choice) {
    auto menu = std::make_shared<_MENU>();
    menu->indexShips = choice.ship;
    menu->indexcolor = choice.colour;
    session.script = menu;
    session.selectlevel = choice.level;
    // The menu reads the name off its showroom renderer, whose first read makes the instance.
    const std::string shown = std::string(shipMaterialOfSlot(choice.colour)) + std::string(kInstanceSuffix);
    if (const auto pair = colourPairOfMaterial(shown)) session.shipcolor = *pair;

    session.common.loadLockMaps();
}

void launchRun(Runtime& runtime, const RunChoice& choice) {
    prepareRun(session(runtime), choice);
    runtime.scenes().loadScene(kGameplayBuildIndex);
}

}  // namespace cf::game
