#pragma once
// A practice run in the run's scene: the flown level's checkpoints on "PracticeRun",
// the gates "checkpoint <i>" (i from 1; the start has none) on the flown level's
// track, shown in a practice only, and the HUD's "practicelabel". The game-over
// card's "btnPractice" is made with the card's buttons.
#include <memory>
#include <string>
#include <vector>

#include "platform/game_object.h"
#include "platform/ref.h"
#include "platform/scene.h"

namespace cf::game {

class PracticeRun;
class playerscript;

struct PracticeWiring {
    std::shared_ptr<playerscript> ship;
    std::vector<Ref<GameObject>> tracks;  // level L at index L - 1
    std::vector<float> finishZ;
    GameObject* canvas = nullptr;
    GameObject* trialPanel = nullptr;  // its "<name> title" and "<name> body" read as a practice's end
    GameObject* gameOverButton = nullptr;
    int flownLevel = 0;  // only this level's gates are made
};

void wirePracticeRun(Scene& scene, PracticeRun& practice, const PracticeWiring& wiring);

}  // namespace cf::game
