#pragma once
// The ghost in the run's scene: "GhostRecorder" and "Ghost" (GhostFlyer and a
// MeshRenderer, no body, no collider).
#include <memory>

#include "platform/game_object.h"
#include "platform/ref.h"
#include "platform/scene.h"

namespace cf::game {

class playerscript;
class RunProgress;

void addRunGhost(Scene& scene, const std::shared_ptr<playerscript>& ship, const std::shared_ptr<RunProgress>& progress,
                 Ref<GameObject> gameOverPanel, Ref<GameObject> clearedPanel);

}  // namespace cf::game
