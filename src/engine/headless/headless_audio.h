#pragma once
// The sound output of headless runs: plays nothing, records every call in order
// across the whole run, so tests can ask what was played, paused or stopped.
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio.h"

namespace cf {

enum class AudioCall { Play, Pause, Resume, Stop, Volume };

struct AudioRecord {
    AudioCall kind;
    std::string object;  // name of the source's object at the time of the call
    std::string clip;
    float volume;  // the source's volume, 0..1
    float delay;   // real seconds before a play starts; 0 for other calls
    bool loop;
};

class HeadlessAudio final : public AudioOutput {
public:
    void play(const AudioSource& source, float delaySeconds) override;
    void pause(const AudioSource& source) override;
    void resume(const AudioSource& source) override;
    void stop(const AudioSource& source) override;
    void volumeChanged(const AudioSource& source) override;
    // Clip lengths are unknown here, so a clip never ends on its own.
    bool finished(const AudioSource&) const override { return false; }

    const std::vector<AudioRecord>& calls() const { return calls_; }
    int count(AudioCall kind) const;
    int count(AudioCall kind, std::string_view objectName) const;
    // The latest call on this object's source, or nullptr.
    const AudioRecord* last(std::string_view objectName) const;
    void clear() { calls_.clear(); }

private:
    void record(AudioCall kind, const AudioSource& source, float delaySeconds);
    std::vector<AudioRecord> calls_;
};

}  // namespace cf
