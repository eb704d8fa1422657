// The window's pause request: a live run pauses as if its pause button was pressed.
#include "scenes/pause_request.h"

#include <memory>

#include "gameplay/GameManger.h"
#include "gameplay/followplayer.h"
#include "gameplay/playerscript.h"
#include "platform/game_object.h"
#include "platform/game_time.h"
#include "platform/runtime.h"
#include "platform/scene_manager.h"
#include "scenes/gameplay_scene.h"
#include "state/game_session.h"

namespace cf::game {
namespace {

// The button's own flag: the run offers it (trial runs never do), even while the
// pause panel or an end panel hides the bar it sits on.
bool offered(const Ref<GameObject>& button) {
    const GameObject* target = button.get();
    return target && target->activeSelf();
}

}  // namespace

void pauseLiveRun(Runtime& runtime) {
    const GameSession& values = session(runtime);
    const std::shared_ptr<GameManger> controller = values.gm;
    const std::shared_ptr<playerscript> ship = values.objplayer;
    // Both class-wide values outlive their scene: a run left for the menu, or one
    // restarted whose new components have not had their first frame, leaves them
    // pointing at destroyed components.
    if (!controller || !ship || controller->isDestroyed() || ship->isDestroyed()) return;
    if (runtime.scenes().activeSceneName() != kGameplayScene) return;
    if (values.countdown != 0.0f) return;
    if (!ship->gameObject().activeInHierarchy() || !offered(controller->btnpause)) return;
    // btnpausegame toggles; at any other scale it would resume a paused run.
    if (runtime.time().timeScale() != 1.0f) return;
    for (const Ref<GameObject>* panel :
         {&ship->GAME, &ship->FINISH, &ship->trialthankyoupanel, &controller->golevelcleared}) {
        if (isShown(*panel)) return;
    }
    controller->btnpausegame();
}

}  // namespace cf::game
