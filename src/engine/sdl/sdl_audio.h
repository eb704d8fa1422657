#pragma once
// The sound device on SDL2_mixer. Every AudioSource gets a mixer channel of its own
// on its first play. SilentAudio stands in when there is no device, so the game
// carries on without sound.
//
// Nothing starts or stops on a step: each channel runs through a gain of its own
// that glides to its target (the source's volume times its group's), so a loop
// fades in, a pause or stop fades out before the channel is paused or freed, and a
// volume change ramps. A source that plays again while it still sounds hands its
// old channel over to fade out and starts on a fresh one.
//
// A looping source plays its clip through a resampler of its own, at the
// source's pitch: the read position moves on by the pitch each frame, between
// samples by a straight line, and a change of pitch glides over kPitchGlide so it
// neither clicks nor steps. At pitch 1 the samples pass unchanged.
//
// Clips come from a provider that runs on a worker thread (ClipWorker), one clip
// after another, each on its first play or prepare(): a long clip (the music) is
// made while the game goes on, and the source starts at the first update() after
// it is ready. Where no thread can be started (the browser), update() makes them
// a slice at a time instead, a bounded time a frame. A clip already in the
// device format is played from the provider's samples in place; only a clip that
// needs converting gets a copy of its own.
//
// Delayed plays start from update() (AudioOutput::update), which the game loop
// calls once per frame: a delayed play starts at the first update after its due
// time.
// Sources are known by their address only; one is never dereferenced outside the
// call that passed it, so a source may be destroyed at any time (it stops first
// when its object is disabled).
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/sdl/clip_worker.h"
#include "platform/audio.h"
#include "platform/log.h"

struct Mix_Chunk;

namespace cf {

struct MixerFunctions;

// No sound device: every call does nothing and no clip ever ends.
class SilentAudio : public AudioOutput {
public:
    void play(const AudioSource&, float) override {}
    void pause(const AudioSource&) override {}
    void resume(const AudioSource&) override {}
    void stop(const AudioSource&) override {}
    void volumeChanged(const AudioSource&) override {}
    bool finished(const AudioSource&) const override { return false; }
};

class SdlAudio final : public AudioOutput {
public:
    static constexpr int kFrequency = 44100;  // Hz, stereo 16-bit
    static constexpr int kChunkFrames = 1024;
    static constexpr int kFirstChannels = 32;  // more are added when every one is taken
    // Fades, in seconds from silence to full volume or back.
    static constexpr float kLoopFadeIn = 0.06f;
    static constexpr float kLoopFadeOut = 0.15f;     // a loop's pause or stop
    static constexpr float kOneShotFadeOut = 0.03f;  // a one-shot cut short
    static constexpr float kVolumeGlide = 0.04f;
    static constexpr float kPitchGlide = 0.05f;  // seconds for a change of pitch by 0.1

    // When clips start being made: at once, or from firstFrameShown() on (a game's
    // window: making the music would compete with drawing its first frame).
    enum class ClipsFrom { Now, FirstFrameShown };
    // Where there is no thread to make clips on (the browser), update() makes them
    // with `slicer` for about this long a frame, so no frame waits for a long clip.
    static constexpr double kClipSlicingSeconds = 0.003;
    // Opens the default device. When it cannot be opened, writes one line to `log`
    // and returns a SilentAudio. `log` must outlive the returned output. Without a
    // slicer, a host with no threads makes each clip whole on its first play.
    static std::unique_ptr<AudioOutput> open(ClipProvider provider, Log& log, ClipsFrom from = ClipsFrom::Now,
                                             ClipSlicer slicer = {});
    // Starts loading the mixer's library on a worker thread (see mixer_library.h),
    // for an open() later to find it loaded. Once per process; open() alone also works.
    static void preloadMixer();
    ~SdlAudio() override;  // halts every channel and closes the device
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // A play while the source plays restarts its clip from the beginning (the old
    // sound fades out beside it); a delay in real seconds holds it back until an
    // update() after the delay.
    void play(const AudioSource& source, float delaySeconds) override;
    // Fades out, then pauses the channel; also holds back a pending delayed play.
    void pause(const AudioSource& source) override;
    void resume(const AudioSource& source) override;  // fades back in
    // Cancels a pending play; the channel fades out and is freed by a later update().
    void stop(const AudioSource& source) override;
    void volumeChanged(const AudioSource& source) override;
    void pitchChanged(const AudioSource& source) override;  // loops only
    // A non-looping clip was started and its channel has played it to the end.
    bool finished(const AudioSource& source) const override;
    void prepare(const std::string& clip) override;  // starts making it on a worker
    void firstFrameShown() override;

    // Makes slices of clips where there is no worker thread, starts the delayed
    // plays whose time has come (SDL_GetTicks64 milliseconds) and the plays whose
    // clip has been made; pauses and frees the channels whose
    // fade-out has ended.
    void update() override;

    // Channels as the mixer counts them, for diagnostics and tests.
    int channelsPlaying() const;  // sounding, fading out or paused
    int channelsPaused() const;
    // No clip is still being made.
    bool clipsSettled() const;
    // Where the mixer reads the clip's samples from; null until it has been taken in.
    const void* clipSamples(const std::string& clip) const;

private:
    struct Device {
        int frequency;
        std::uint16_t format;  // an SDL AUDIO_* format
        int channels;
    };
    struct Voice {
        const AudioSource* source = nullptr;  // identity only
        int channel = -1;                     // -1: none held
        std::string clip;
        float volume = 1.0f;
        float pitch = 1.0f;
        SoundGroup group = SoundGroup::Effects;
        bool loop = false;
        bool started = false;  // the mixer was given the clip (not merely scheduled)
        bool paused = false;
        bool pausing = false;         // fading out towards a pause of the channel
        bool pending = false;         // a delayed play waits
        std::uint64_t dueTicks = 0;   // when pending and not paused
        std::uint64_t heldTicks = 0;  // when pending and paused: the delay left
    };
    struct Clip {
        std::future<std::optional<ClipData>> making;  // valid until the clip is taken in
        std::vector<std::uint8_t> converted;          // only when the provider's format is not the device's
        Mix_Chunk* chunk = nullptr;                   // null once taken in: unusable, reported
    };
    // The gain a channel's samples pass through, shared with the mixer's thread.
    struct Fader {
        std::atomic<float> gain{0.0f};    // now; written by the mixer's thread while the channel plays
        std::atomic<float> target{0.0f};  // where it glides to
        std::atomic<float> step{1.0f};    // change per frame
    };
    // A looping channel's read of its clip, shared with the mixer's thread: set up
    // before its effect is registered, then read and moved on by that thread only.
    struct Resampler {
        const std::int16_t* samples = nullptr;  // the clip in the device's format (stereo)
        std::size_t frames = 0;
        double position = 0.0;  // frames into the clip
        float rate = 1.0f;      // now
        std::atomic<float> target{1.0f};
    };
    enum class ClipState { Making, Ready, Unusable };
    static void applyFader(int channel, void* stream, int length, void* fader);          // the mixer's effect
    static void applyResampler(int channel, void* stream, int length, void* resampler);  // before the fader

    SdlAudio(const MixerFunctions& mix, ClipProvider provider, ClipSlicer slicer, Log& log, Device device,
             ClipsFrom from);
    void groupVolumeChanged(SoundGroup group) override;
    int voiceVolume(const Voice& voice) const;  // the mixer's volume: the source's times its group's
    Voice* find(const AudioSource& source);
    const Voice* find(const AudioSource& source) const;
    void start(Voice& voice);
    void release(Voice& voice);  // the voice's channel fades out and is freed later
    void glide(int channel, float target, float seconds);
    float fadeOutSeconds(const Voice& voice) const;
    int takeChannel();
    ClipState clipFor(const std::string& name, Mix_Chunk*& chunk);  // starts making it on first ask
    bool takeIn(const std::string& name, Clip& clip, const ClipData& data);
    void releaseChannels();
    void reportOnce(const std::string& clip, const std::string& line);

    const MixerFunctions& mix_;  // the process's mixer library
    ClipWorker worker_;
    Log& log_;
    Device device_;
    std::vector<Voice> voices_;  // one per source that has played and not stopped
    std::vector<int> freeChannels_;
    std::vector<int> releasing_;                          // fading out, then freed
    std::vector<std::unique_ptr<Fader>> faders_;          // by channel; the mixer's effect holds the pointers
    std::vector<std::unique_ptr<Resampler>> resamplers_;  // by channel, as the faders
    int channelCount_ = 0;
    std::unordered_map<std::string, std::unique_ptr<Clip>> clips_;
    std::unordered_set<std::string> reported_;  // clips whose trouble was logged
};

}  // namespace cf
