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

// `ship` must not be null: its object is dereferenced here to receive the FlightSensor, which the
// watcher then reads through `flight`.
void addRunSounds(Scene& scene, GameObject& sounds, const std::shared_ptr<playerscript>& ship,
                  std::vector<Ref<GameObject>> endPanels, Ref<GameObject> pausePanel, int level) {
    auto watcher = scene.createObject("RunSounds").addComponent<RunSounds>();
    watcher->ship = ship;
    watcher->flight = ship->gameObject().addComponent<FlightSensor>();
    watcher->endPanels = std::move(endPanels);
    watcher->pausePanel = std::move(pausePanel);
    // The two beds loop, while the sources made by `effect` below play their clip through once.
    auto music = ui::addSound(scene, "runmusic", sounds, runMusicClip(level), true);
    // Both beds are put in the Music group; the effect sources are left in the group a new source
    // starts with.
    music->group = SoundGroup::Music;
    auto ambience = ui::addSound(scene, "ambiencesound", sounds, "ambience", true);
    ambience->group = SoundGroup::Music;
    watcher->music = music;
    watcher->ambience = ambience;
    // Levels that leave room for the ship's own sounds they sound with (engine,
    // thrust, explosion, finish jingle) without the sum clipping.
    const auto effect = [&](const char* name, const char* clip, float volume) {
        // Returns the source so that the caller can hand it to the watcher; a source not stored
        // there would exist in the scene without RunSounds knowing it.
        auto source = ui::addSound(scene, name, sounds, clip, false);
        source->setVolume(volume);
        return source;
    };
    watcher->jump = effect("jumpsound", "jump", 0.6f);
    watcher->colourSwitch = effect("switchsound", "switch", 0.6f);
    watcher->land = effect("landsound", "land", 0.7f);
    watcher->fall = effect("fallsound", "fall", 0.8f);
    watcher->crash = effect("crashsound", "crash", 0.4f);
    watcher->celebration = effect("celebrationsound", "celebration", 0.7f);
}

}  // namespace cf::game
