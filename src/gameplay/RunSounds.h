#pragma once
// The run's sounds that follow what the ship does, not which key or button made
// it do it: a jump when it is kicked upwards, a blip when its colour flips, a thud
// when it lands again (FlightSensor tells jumps and landings), and at the end the crash, fall or celebration of the
// run's end cause. It also plays the run's music (faded out at the end and ducked
// under the pause panel) and a quiet ambience once an end panel shows. It only
// watches the ship; the ship's own sounds (engine, thrust, explosion, fail,
// finish) stay the ship's.
//
// addRunSounds puts it in a scene: the sources under the scene's "Sounds" object,
// as "runmusic", "ambiencesound", "jumpsound", "switchsound", "landsound",
// "fallsound", "crashsound" (an obstacle), "zapsound" (the wrong colour) and
// "celebrationsound", the component on "RunSounds",
// and a FlightSensor on the ship's object.
#include <memory>
#include <vector>

#include "gameplay/RunEndCause.h"
#include "platform/audio.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/ref.h"
#include "platform/scene.h"

namespace cf::game {

class FlightSensor;
class playerscript;

class RunSounds : public Component {
public:
    // Scene values.
    Ref<playerscript> ship;
    Ref<FlightSensor> flight;                // on the ship's object
    std::vector<Ref<GameObject>> endPanels;  // any of them showing brings in the ambience
    Ref<GameObject> pausePanel;              // the music is ducked while it shows
    Ref<AudioSource> music;                  // group Music, looping
    Ref<AudioSource> ambience;               // group Music, looping
    Ref<AudioSource> jump, colourSwitch, land, fall, crash, zap, celebration;  // group Effects

    float musicVolume = 0.7f;        // of the music source, 0..1, while the run goes on
    float pausedMusicShare = 0.45f;  // of musicVolume under the pause panel
    float ambienceVolume = 0.4f;
    float musicFadeSeconds = 1.2f;     // real seconds, after the end
    float ambienceFadeSeconds = 2.5f;  // real seconds, in
    float celebrationDelay = 0.6f;     // real seconds after the finish, so it follows the jingle

    static constexpr float kDuckSpeed = 2.0f;  // music volume change per real second under the pause panel

protected:
    void onFirstFrame() override;
    void onFrame() override;

private:
    void watchFlight(playerscript& pilot);
    void playEnd(RunEndCause cause);
    void steerMusic(float realSeconds);
    void steerAmbience(float realSeconds);

    bool blue_ = false;
    int jumps_ = 0;  // the sensor's counts as last heard
    int landings_ = 0;
    RunEndCause heard_ = RunEndCause::None;
    float sinceEnd_ = 0.0f;    // real seconds
    float musicLevel_ = 0.0f;  // the music source's volume as last set
    bool musicPaused_ = false;
    bool ambienceOn_ = false;
    float ambienceLevel_ = 0.0f;
};

// `level` (1-based) picks the music; any of `endPanels` showing brings in the
// ambience; the music is ducked while `pausePanel` shows.
void addRunSounds(Scene& scene, GameObject& sounds, const std::shared_ptr<playerscript>& ship,
                  std::vector<Ref<GameObject>> endPanels, Ref<GameObject> pausePanel, int level);

}  // namespace cf::game
