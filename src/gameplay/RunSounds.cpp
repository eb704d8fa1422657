// The run's sounds, played from what the ship does, and their sources in the scene.
#include "gameplay/RunSounds.h"

#include <algorithm>
#include <utility>

#include "content/run_music.h"
#include "gameplay/FlightSensor.h"
#include "gameplay/playerscript.h"
#include "platform/audio.h"
#include "platform/game_time.h"
#include "platform/runtime.h"

namespace cf::game {

// Takes the ship's colour and the sensor's counts as the starting point, so that only changes from
// here on are heard.
void RunSounds::onFirstFrame() {
    if (playerscript* pilot = ship.get()) blue_ = pilot->isbluee;
    if (FlightSensor* sensor = flight.get()) {
        jumps_ = sensor->jumps();
        landings_ = sensor->landings();
    }
    musicLevel_ = musicVolume;
    music->setVolume(musicLevel_);
    music->play();
    // The action sounds are made now (after the music: the device makes clips in
    // the order asked), so that the first jump is heard on time.
    for (const Ref<AudioSource>* sound : {&jump, &colourSwitch, &land, &fall, &crash, &zap, &celebration, &ambience})
        if (const AudioSource* source = sound->get()) source->prepare();
}

// The end cause is looked at before the flight, so in the frame that ends the run only the end's
// sound starts, without a jump or landing beside it. Once heard_ is set, neither is looked at
// again and the end sounds just once.
void RunSounds::onFrame() {
    playerscript* pilot = ship.get();
    if (!pilot) return;
    if (heard_ == RunEndCause::None) {
        if (pilot->endCause != RunEndCause::None) {
            heard_ = pilot->endCause;
            playEnd(heard_);
        } else {
            watchFlight(*pilot);
        }
    }
    // Real time keeps the fades and the ducking moving even when the game's time scale is zero.
    const float realSeconds = runtime().time().unscaledDeltaTime();
    if (heard_ != RunEndCause::None) sinceEnd_ += realSeconds;
    steerMusic(realSeconds);
    steerAmbience(realSeconds);
}

// Compares the ship's state with what was last heard. Several jumps between two frames make one
// sound, since only a difference in the count matters, and a colour flipped twice between frames
// makes none.
void RunSounds::watchFlight(playerscript& pilot) {
    // The colour flips by button, key or any other way: the ship's state says so.
    if (pilot.isbluee != blue_) {
        blue_ = pilot.isbluee;
        colourSwitch->play();
    }
    FlightSensor* sensor = flight.get();
    if (!sensor) return;
    if (sensor->jumps() != jumps_) {
        jumps_ = sensor->jumps();
        jump->play();
    }
    // A touch-down on the wrong colour ends the run: it is heard as the crash instead.
    if (sensor->landings() != landings_) {
        landings_ = sensor->landings();
        land->play();
    }
}

void RunSounds::playEnd(RunEndCause cause) {
    switch (cause) {
        case RunEndCause::WrongColour:
            zap->play();
            break;
        case RunEndCause::Obstacle:
            crash->play();
            break;
        case RunEndCause::Fell:
            fall->play();
            break;
        case RunEndCause::Finished:
            // Delayed so that it does not start on top of the ship's own finish sound.
            celebration->playDelayed(celebrationDelay);
            break;
        case RunEndCause::None:
            break;
    }
}

// Picks the volume for this frame: a fade after the end, a slide down under the pause panel, or a
// slide back up afterwards. The end comes first, so an open pause panel does not hold up the fade.
void RunSounds::steerMusic(float realSeconds) {
    if (musicPaused_) return;
    float wanted = musicVolume;
    if (heard_ != RunEndCause::None) {
        // Worked out from the time since the end, not step by step: at 0.7 with a 1.2 s fade, 0.6
        // s after the end gives 0.35. A fade time of zero skips the division and silences the
        // music at once.
        wanted = musicFadeSeconds > 0.0f ? musicVolume * std::max(0.0f, 1.0f - sinceEnd_ / musicFadeSeconds) : 0.0f;
        if (wanted <= 0.0f) {
            music->pause();
            // From here on the function returns at its first line, so the source is paused only
            // once.
            musicPaused_ = true;
            return;
        }
    } else if (GameObject* panel = pausePanel.get(); panel && panel->activeInHierarchy()) {
        // The max stops the slide at the ducked level: 0.7 * 0.45 = 0.315, reached from full
        // volume in about 0.19 s at 2 per second.
        wanted = std::max(musicVolume * pausedMusicShare, musicLevel_ - kDuckSpeed * realSeconds);
    } else if (musicLevel_ < musicVolume) {
        wanted = std::min(musicVolume, musicLevel_ + kDuckSpeed * realSeconds);
    }
    // wanted still equals musicLevel_ only when it has nothing to change, so the source is left
    // alone on steady frames.
    if (wanted != musicLevel_) {
        musicLevel_ = wanted;
        music->setVolume(musicLevel_);
    }
}

void RunSounds::steerAmbience(float realSeconds) {
    // Waits for the first end panel, then stays on: hiding the panel later does not stop the
    // ambience. It starts at volume zero and rises from the next frame.
    if (!ambienceOn_) {
        const bool panelShows = std::any_of(endPanels.begin(), endPanels.end(), [](const Ref<GameObject>& panel) {
            const GameObject* p = panel.get();
            return p && p->activeInHierarchy();
        });
        if (!panelShows) return;
        ambienceOn_ = true;
        ambienceLevel_ = 0.0f;
        ambience->setVolume(0.0f);
        ambience->play();
        return;
    }
    if (ambienceLevel_ >= ambienceVolume) return;
    // With a volume of 0.4 and a fade of 2.5 s the level climbs 0.16 per real second; the min
    // below stops it at the full volume.
    const float rate = ambienceFadeSeconds > 0.0f ? ambienceVolume / ambienceFadeSeconds : ambienceVolume;
    ambienceLevel_ = std::min(ambienceVolume, ambienceLevel_ + rate * realSeconds);
    ambience->setVolume(ambienceLevel_);
}

namespace {

// Makes a child object under the parent to carry the source. The sound group is left at its
// default, so the caller sets it where another is needed.
std::shared_ptr<AudioSource> addSource(Scene& scene, const char* name, GameObject& parent, const char* clip,
                                       bool loop) {
    auto source = scene.createObject(name, &parent).addComponent<AudioSource>();
    source->clip = clip;
    source->loop = loop;
    return source;
}

}  // namespace

// Meant to run once for a scene: each call adds another watcher, another set of sources and
// another FlightSensor on the ship. The ship must not be null, as its object is used straight
// away.
void addRunSounds(Scene& scene, GameObject& sounds, const std::shared_ptr<playerscript>& ship,
                  std::vector<Ref<GameObject>> endPanels, Ref<GameObject> pausePanel, int level) {
    auto watcher = scene.createObject("RunSounds").addComponent<RunSounds>();
    watcher->ship = ship;
    watcher->flight = ship->gameObject().addComponent<FlightSensor>();
    watcher->endPanels = std::move(endPanels);
    watcher->pausePanel = std::move(pausePanel);
    auto music = addSource(scene, "runmusic", sounds, runMusicClip(level), true);
    music->group = SoundGroup::Music;
    auto ambience = addSource(scene, "ambiencesound", sounds, "ambience", true);
    ambience->group = SoundGroup::Music;
    watcher->music = music;
    watcher->ambience = ambience;
    // Levels that leave room for the ship's own sounds they sound with (engine,
    // thrust, explosion, finish jingle) without the sum clipping.
    const auto effect = [&](const char* name, const char* clip, float volume) {
        // The clips here are one-shots, so none of them loops.
        auto source = addSource(scene, name, sounds, clip, false);
        source->setVolume(volume);
        return source;
    };
    watcher->jump = effect("jumpsound", "jump", 0.6f);
    watcher->colourSwitch = effect("switchsound", "switch", 0.6f);
    watcher->land = effect("landsound", "land", 0.7f);
    watcher->fall = effect("fallsound", "fall", 0.8f);
    watcher->crash = effect("crashsound", "crash", 0.4f);
    watcher->zap = effect("zapsound", "zap", 0.4f);
    watcher->celebration = effect("celebrationsound", "celebration", 0.7f);
}

}  // namespace cf::game
