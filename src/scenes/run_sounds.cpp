// The sources and the watcher of the run's sounds.
#include "scenes/run_sounds.h"

#include <utility>

#include "content/run_music.h"
#include "gameplay/FlightSensor.h"
#include "gameplay/RunSounds.h"
#include "gameplay/playerscript.h"
#include "platform/audio.h"
#include "scenes/ui_builder.h"

namespace cf::game {

void addRunSounds(Scene& scene, GameObject& sounds, const std::shared_ptr<playerscript>& ship,
                  std::vector<Ref<GameObject>> endPanels, Ref<GameObject> pausePanel, int level) {
    auto watcher = scene.createObject("RunSounds").addComponent<RunSounds>();
    watcher->ship = ship;
    watcher->flight = ship->gameObject().addComponent<FlightSensor>();
    watcher->endPanels = std::move(endPanels);
    watcher->pausePanel = std::move(pausePanel);
    auto music = ui::addSound(scene, "runmusic", sounds, runMusicClip(level), true);
    music->group = SoundGroup::Music;
    auto ambience = ui::addSound(scene, "ambiencesound", sounds, "ambience", true);
    ambience->group = SoundGroup::Music;
    watcher->music = music;
    watcher->ambience = ambience;
    watcher->jump = ui::addSound(scene, "jumpsound", sounds, "jump", false);
    watcher->colourSwitch = ui::addSound(scene, "switchsound", sounds, "switch", false);
    watcher->land = ui::addSound(scene, "landsound", sounds, "land", false);
    watcher->fall = ui::addSound(scene, "fallsound", sounds, "fall", false);
    watcher->crash = ui::addSound(scene, "crashsound", sounds, "crash", false);
    watcher->celebration = ui::addSound(scene, "celebrationsound", sounds, "celebration", false);
}

}  // namespace cf::game
