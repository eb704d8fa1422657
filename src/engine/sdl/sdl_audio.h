#pragma once
// The sound device on SDL2_mixer. Every AudioSource gets a mixer channel of its own
// on its first play and keeps it until it stops; clips come from a provider and are
// converted once to the device format. SilentAudio stands in when there is no
// device, so the game carries on without sound.
//
// Delayed plays start from update(), which the game loop calls once per frame (see
// updateAudio): a delayed play starts at the first update after its due time.
// Sources are known by their address only; one is never dereferenced outside the
// call that passed it, so a source may be destroyed at any time (it stops first
// when its object is disabled).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/audio.h"
#include "platform/log.h"

struct Mix_Chunk;

namespace cf {

// A clip as the device takes it: signed 16-bit samples in native byte order,
// interleaved.
struct ClipData {
    int sampleRate;              // frames per second
    int channels;                // 1 or 2
    const std::int16_t* samples;
    std::size_t sampleCount;     // frames × channels
};

// The clip of that name, or nullptr when there is none. The data need only stay
// valid during the call: the device keeps its own converted copy.
using ClipProvider = std::function<const ClipData*(const std::string& name)>;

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

    // Opens the default device. When it cannot be opened, writes one line to `log`
    // and returns a SilentAudio. `log` must outlive the returned output.
    static std::unique_ptr<AudioOutput> open(ClipProvider provider, Log& log);
    ~SdlAudio() override;  // halts every channel and closes the device
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // A play while the source plays restarts its clip from the beginning; a delay
    // in real seconds holds it back until an update() after the delay.
    void play(const AudioSource& source, float delaySeconds) override;
    void pause(const AudioSource& source) override;   // also holds back a pending delayed play
    void resume(const AudioSource& source) override;
    void stop(const AudioSource& source) override;    // cancels a pending play, frees the channel
    void volumeChanged(const AudioSource& source) override;
    // A non-looping clip was started and its channel has played it to the end.
    bool finished(const AudioSource& source) const override;

    // Starts the delayed plays whose time has come (SDL_GetTicks64 milliseconds).
    void update();

    // Channels as the mixer counts them, for diagnostics and tests.
    int channelsPlaying() const;  // sounding or paused
    int channelsPaused() const;

private:
    struct Device {
        int frequency;
        std::uint16_t format;  // an SDL AUDIO_* format
        int channels;
    };
    struct Voice {
        const AudioSource* source = nullptr;  // identity only
        int channel = -1;           // -1: none held
        std::string clip;
        float volume = 1.0f;
        SoundGroup group = SoundGroup::Effects;
        bool loop = false;
        bool started = false;  // the mixer was given the clip (not merely scheduled)
        bool paused = false;
        bool pending = false;        // a delayed play waits
        std::uint64_t dueTicks = 0;  // when pending and not paused
        std::uint64_t heldTicks = 0; // when pending and paused: the delay left
    };
    struct Clip {
        std::vector<std::uint8_t> bytes;  // in the device format; the chunk points into it
        Mix_Chunk* chunk = nullptr;
    };

    SdlAudio(ClipProvider provider, Log& log, Device device);
    void groupVolumeChanged(SoundGroup group) override;
    int voiceVolume(const Voice& voice) const;  // the mixer's volume: the source's times its group's
    Voice* find(const AudioSource& source);
    const Voice* find(const AudioSource& source) const;
    void start(Voice& voice);
    int takeChannel();
    Mix_Chunk* chunkFor(const std::string& name);
    std::unique_ptr<Clip> convert(const std::string& name, const ClipData& data);
    void reportOnce(const std::string& clip, const std::string& line);

    ClipProvider provider_;
    Log& log_;
    Device device_;
    std::vector<Voice> voices_;  // one per source that has played and not stopped
    std::vector<int> freeChannels_;
    int channelCount_ = 0;
    std::unordered_map<std::string, std::unique_ptr<Clip>> clips_;  // null: unusable, reported
    std::unordered_set<std::string> reported_;  // clips whose trouble was logged
};

// Calls SdlAudio::update when `output` is one; other outputs have nothing to start.
void updateAudio(AudioOutput& output);

}  // namespace cf
