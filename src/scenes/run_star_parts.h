#pragma once
// The run's stars in the scene: the RunStars component on the ship's object, the
// HUD's three star icons "star icon 0".."star icon 2" (top left, under the level's
// number) and the "starsound" under the scene's sounds.
#include <vector>

#include "platform/game_object.h"
#include "platform/ref.h"
#include "platform/scene.h"

namespace cf::game {

class RunStars;

// `starsByLevel`: each track's star objects by z, level L at index L - 1.
std::shared_ptr<RunStars> addRunStars(Scene& scene, GameObject& ship, GameObject& canvas, GameObject& sounds,
                                      std::vector<std::vector<Ref<GameObject>>> starsByLevel,
                                      Ref<GameObject> clearedPanel);

// A track's star objects ("star 1".. under its root), in their order.
std::vector<Ref<GameObject>> trackStars(GameObject& track);

}  // namespace cf::game
