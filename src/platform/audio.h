#pragma once
// Audio sources: a clip, a volume and play/pause. The source keeps its state and
// tells the audio output what to do; the headless output only records the calls.
#include <string>

#include "platform/component.h"

namespace cf {

class AudioSource;

// Which of the player's two volumes a source plays at.
enum class SoundGroup { Effects, Music };

// The sound device behind every source (SDL_mixer, or the headless recorder).
// A source sounds at its own volume times its group's volume.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    float groupVolume(SoundGroup group) const { return group == SoundGroup::Music ? music_ : effects_; }
    void setGroupVolume(SoundGroup group, float volume);  // clamped to 0..1
    // Start `source`'s clip from the beginning after `delaySeconds` of real time.
    virtual void play(const AudioSource& source, float delaySeconds) = 0;
    virtual void pause(const AudioSource& source) = 0;
    virtual void resume(const AudioSource& source) = 0;
    virtual void stop(const AudioSource& source) = 0;
    virtual void volumeChanged(const AudioSource& source) = 0;
    // The source's pitch changed; outputs that play no clips ignore it.
    virtual void pitchChanged(const AudioSource& /*source*/) {}
    // The clip has ended on its own (not looping); false when unknown.
    virtual bool finished(const AudioSource& source) const = 0;
    // Gets a clip ready ahead of its first play, without waiting for it (the sound
    // device makes it on a worker); nothing for outputs that play no clips.
    virtual void prepare(const std::string& /*clip*/) {}
    // The game's first frame is on the screen: what the output put off so as not
    // to hold that frame up may start (the sound device's making of clips).
    virtual void firstFrameShown() {}
    // Once a frame, after it: starts the delayed plays whose time has come and
    // frees what has finished (the sound device); nothing for outputs without a
    // clock of their own.
    virtual void update() {}

protected:
    // Playing sources of `group` take its new volume.
    virtual void groupVolumeChanged(SoundGroup) {}

private:
    float effects_ = 1.0f;
    float music_ = 1.0f;
};

class AudioSource final : public Component {
public:
    std::string clip;  // name of a generated sound
    bool loop = false;
    bool playOnEnable = false;
    SoundGroup group = SoundGroup::Effects;

    float volume() const { return volume_; }
    void setVolume(float volume);  // clamped to 0..1
    // How fast a looping clip plays: 1 as it was made, 1.1 a tenth faster and that
    // much higher. A one-shot always plays as made.
    float pitch() const { return pitch_; }
    void setPitch(float pitch);  // clamped to kMinPitch..kMaxPitch
    static constexpr float kMinPitch = 0.5f;
    static constexpr float kMaxPitch = 2.0f;

    void play();                          // from the start, also when already playing
    void playDelayed(float realSeconds);  // from the start, after a delay of real time
    void pause();
    void unpause();
    void stop();
    bool isPlaying() const;
    void prepare() const;  // the clip is made now, so the first play need not wait for it

protected:
    void onEnabled() override;
    void onDisabled() override;

private:
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool playing_ = false;
    bool paused_ = false;
};

}  // namespace cf
