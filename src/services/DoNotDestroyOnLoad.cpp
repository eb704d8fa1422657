// The keep-alive rule, applied when the component is created, before any first frame.
#include "services/DoNotDestroyOnLoad.h"

#include <string>

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/scene_manager.h"
#include "state/game_session.h"

namespace cf::game {

namespace {

// An empty reference, or one whose object is gone, prints as nothing, so the first
// keeper's line reads "if null then :".
std::string describe(const std::shared_ptr<DoNotDestroyOnLoad>& ref) {
    if (!ref || ref->isDestroyed()) return "";
    return ref->gameObject().name() + " (DoNotDestroyOnLoad)";
}

}  // namespace

void DoNotDestroyOnLoad::onCreated() {
    Log& log = runtime().log();
    SceneManager& scenes = runtime().scenes();
    if (scenes.activeSceneName() == "Mainmenu") {
        log.write("return");
        log.write(describe(session(*this).instanceRef));
        return;
    }
    if (!session(*this).instanceRef || session(*this).instanceRef->isDestroyed()) {
        log.write("if null then :" + describe(session(*this).instanceRef));
        session(*this).instanceRef = std::static_pointer_cast<DoNotDestroyOnLoad>(shared_from_this());
        scenes.keepAlive(gameObject());
        return;
    }
    log.write("Destroy IT");
    destroyObject(gameObject());
}

}  // namespace cf::game
