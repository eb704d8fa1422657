// The confirmed progress reset and what the open menu shows right after it.
#include "menu/_MENU.h"
#include "platform/kv_store.h"
#include "platform/runtime.h"
#include "state/commonfunction.h"
#include "state/game_session.h"

namespace cf::game {

// Everything the player sees as progress goes back to a first start: keys, lock
// maps, the share reward that reopens ship 1 at every menu start, and the run
// records. The chest is ready again, as on a first start.
// One transaction: a kill or a failed write leaves the progress as it was before or
// as a first start, never a mix (a locked level with its old best, half the keys).
void _MENU::clear() {
    runtime().store().writeTogether([this] {
        session(*this).common.resetProgress();
        chestFirstRun();
    });
    session(*this).rewarded = false;
    runtime().store().flush();
    showResetProgress();
}

void _MENU::showResetProgress() {
    showPoints();
    for (const Ref<GameObject>& level : levels) level->findChild("Cleared")->setActive(false);
    setLevels();
    showPadlocks();
    lockDisplay();
}

}  // namespace cf::game
