#pragma once
// The menu's stars: on each level tile a row "tile stars" of three star icons
// ("tile star 1".."3") and a "medal", and the total "starstotal" on the start screen
// and "starstotalshipsel" in the showroom, all drawn by the StarTally on "StarTally".
#include <vector>

#include "platform/game_object.h"
#include "platform/ref.h"
#include "platform/scene.h"

namespace cf::game {

// `levelButtons`: the grid's tiles, level L at index L - 1.
// The grid's practice switch "btnpractice" (PracticeToggle), bottom right.
void addPracticeToggle(Scene& scene, GameObject& grid);

void addStarTally(Scene& scene, const std::vector<Ref<GameObject>>& levelButtons, GameObject& startScreen,
                  GameObject& showroom);

}  // namespace cf::game
