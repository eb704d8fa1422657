/*
 * Wires two separate scene objects to the same ship: a recorder, which also gets the run's
 * progress and both panels, and a ghost, whose flyer gets only its own renderer besides.
 */
#include "scenes/ghost_parts.h"

#include "gameplay/RunGhost.h"
#include "gameplay/RunProgress.h"
#include "gameplay/playerscript.h"

namespace cf::game {

void addRunGhost(Scene& scene, const std::shared_ptr<playerscript>& ship, const std::shared_ptr<RunProgress>& progress,
                 Ref<GameObject> gameOverPanel, Ref<GameObject> clearedPanel) {
    auto recorder = scene.createObject("GhostRecorder").addComponent<GhostRecorder>();
    recorder->ship = ship;
    recorder->progress = progress;
    recorder->gameOverPanel = std::move(gameOverPanel);
    recorder->clearedPanel = std::move(clearedPanel);
    GameObject& ghost = scene.createObject("Ghost");
    auto look = ghost.addComponent<MeshRenderer>();
    // Hidden from the start, so no ghost is drawn until this renderer is switched on.
    look->visible = false;
    auto flyer = ghost.addComponent<GhostFlyer>();
    flyer->ship = ship;
    flyer->look = look;
}

}  // namespace cf::game
