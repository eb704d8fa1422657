#pragma once
// The run's music, ambience and the sounds that follow the ship (RunSounds): their
// sources under the scene's "Sounds" object, as "runmusic", "ambiencesound",
// "jumpsound", "switchsound", "landsound", "fallsound", "crashsound" and
// "celebrationsound", the component on "RunSounds", and a FlightSensor on the
// ship's object.
#include <memory>
#include <vector>

#include "platform/game_object.h"
#include "platform/ref.h"
#include "platform/scene.h"

namespace cf::game {

class playerscript;

// `level` (1-based) picks the music; any of `endPanels` showing brings in the
// ambience; the music is ducked while `pausePanel` shows.
void addRunSounds(Scene& scene, GameObject& sounds, const std::shared_ptr<playerscript>& ship,
                  std::vector<Ref<GameObject>> endPanels, Ref<GameObject> pausePanel, int level);

}  // namespace cf::game
