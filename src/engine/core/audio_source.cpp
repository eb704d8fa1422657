/*
 * Holds each source's play state and settings, and tells the runtime's audio output about changes.
 * playing_ and paused_ are updated before the output is called, so it sees the new state.
 */
#include "platform/audio.h"

#include <algorithm>

#include "platform/runtime.h"

namespace cf {

void AudioOutput::setGroupVolume(SoundGroup group, float volume) {
    const float clamped = std::clamp(volume, 0.0f, 1.0f);
    float& target = group == SoundGroup::Music ? music_ : effects_;
    // Compared after clamping: asking for 1.5 when the group is already at 1 notifies nobody.
    if (target == clamped) return;
    target = clamped;
    groupVolumeChanged(group);
}

void AudioSource::setVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    runtime().audio().volumeChanged(*this);
}

void AudioSource::setPitch(float pitch) {
    const float clamped = std::clamp(pitch, kMinPitch, kMaxPitch);
    if (clamped == pitch_) return;
    pitch_ = clamped;
    runtime().audio().pitchChanged(*this);
}

void AudioSource::play() { playDelayed(0.0f); }

void AudioSource::playDelayed(float realSeconds) {
    // There is no guard here, unlike in pause and stop: playing again reaches the output each time
    // and clears a pause.
    playing_ = true;
    paused_ = false;
    runtime().audio().play(*this, realSeconds);
}

void AudioSource::pause() {
    if (!playing_ || paused_) return;
    paused_ = true;
    runtime().audio().pause(*this);
}

void AudioSource::unpause() {
    if (!playing_ || !paused_) return;
    paused_ = false;
    runtime().audio().resume(*this);
}

void AudioSource::stop() {
    if (!playing_) return;
    playing_ = false;
    paused_ = false;
    runtime().audio().stop(*this);
}

void AudioSource::prepare() const { runtime().audio().prepare(clip); }

// playing_ stays true when a clip runs out, so the output must be asked too, and only for a
// started, unpaused source.
bool AudioSource::isPlaying() const { return playing_ && !paused_ && !runtime().audio().finished(*this); }

void AudioSource::onEnabled() {
    if (playOnEnable) play();
}

void AudioSource::onDisabled() {
    // A source on an inactive object is silent, as its object is gone from the scene.
    if (playing_) {
        playing_ = false;
        paused_ = false;
        runtime().audio().stop(*this);
    }
}

}  // namespace cf
