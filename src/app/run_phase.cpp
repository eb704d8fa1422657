/*
 * Puts the state of a run into words from the ship's end panels, the countdown and the time scale.
 * Both functions test in a fixed order and the first match wins, so an end panel outranks a
 * countdown or stopped time. They only read the state, and can be called between frames.
 */
#include "app/run_phase.h"

#include <memory>

#include "gameplay/playerscript.h"
#include "platform/game_object.h"
#include "platform/game_time.h"
#include "platform/runtime.h"
#include "platform/scene_manager.h"
#include "scenes/gameplay_scene.h"
#include "state/game_session.h"

namespace cf::app {
namespace {

bool shown(const Ref<GameObject>& panel) {
    const GameObject* object = panel.get();
    return object && object->activeSelf();
}

}  // namespace

const char* runOutcome(const game::playerscript* ship) {
    if (!ship) return "not started";
    if (shown(ship->FINISH)) return "level cleared";
    if (shown(ship->GAME)) return "game over";
    if (shown(ship->trialthankyoupanel)) return "trial over";
    return "still flying";
}

const char* framePhase(Runtime& runtime) {
    const game::GameSession& values = game::session(runtime);
    const std::shared_ptr<game::playerscript>& ship = values.objplayer;
    // The class-wide reference outlives a run left for the menu.
    if (runtime.scenes().activeSceneName() != game::kGameplayScene || !ship || ship->isDestroyed()) return "menu";
    if (shown(ship->GAME)) return "game-over";
    if (shown(ship->FINISH) || shown(ship->trialthankyoupanel)) return "ended";
    // Tested before the time scale, so a countdown during which time stands still is not taken for
    // a pause.
    if (values.countdown != 0.0f) return "countdown";
    if (runtime.time().timeScale() == 0.0f) return "paused";
    return "flight";
}

}  // namespace cf::app
