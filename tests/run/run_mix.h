#pragma once
// A run's sound as the device would mix it, rebuilt from what the headless game
// asked of its sound output frame by frame: every source's clip from its play on,
// at its volume, looped or not, held while paused. Volume glides, fades at a pause
// and the settings' group volumes (1 by default) are left out: the figures are the
// mix's balance, not its fades.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "content/sound_library.h"
#include "engine/headless/headless_game.h"

namespace cf::test {

class RunMix {
public:
    static constexpr int kRate = 44100;

    explicit RunMix(HeadlessGame& game) : game_(game) {}

    // One frame of the game, then what it asked of the sound output, from this
    // frame's start in the mix.
    // The headless game's frames are 1/60 s.
    void step() {
        const std::size_t at = frames_;
        game_.step();
        const auto& calls = game_.audio().calls();
        for (; heard_ < calls.size(); ++heard_) take(calls[heard_], at);
        frames_ += kRate / 60;
    }
    std::size_t frames() const { return frames_; }  // mix frames so far

    // The stereo mix (interleaved) of the sources whose object names `keep` allows
    // (all when empty), frames [from, to), full scale 1.
    std::vector<float> render(std::size_t from, std::size_t to,
                              const std::function<bool(const std::string&)>& keep = {}) const {
        std::vector<float> out(2 * (to - from), 0.0f);
        for (const Voice& v : voices_) {
            if (keep && !keep(v.object)) continue;
            const game::Pcm* pcm = game::soundClip(v.clip);
            if (!pcm || pcm->samples.empty()) continue;
            const std::size_t length = pcm->samples.size() / 2;
            for (std::size_t f = std::max(from, v.start); f < std::min(to, v.end); ++f) {
                std::size_t k = f - v.start + v.offset;
                if (k >= length) {
                    if (!v.loop) break;
                    k %= length;
                }
                out[2 * (f - from)] += v.volume * static_cast<float>(pcm->samples[2 * k]) / 32767.0f;
                out[2 * (f - from) + 1] += v.volume * static_cast<float>(pcm->samples[2 * k + 1]) / 32767.0f;
            }
        }
        return out;
    }

private:
    // A stretch of one source at one volume; a pause ends it, a resume or a volume
    // change starts the next from where it was.
    struct Voice {
        std::string object, clip;
        std::size_t start, end, offset;
        float volume;
        bool loop;
    };
    static constexpr std::size_t kNever = static_cast<std::size_t>(-1);

    void endCurrent(const std::string& object, std::size_t at) {
        const auto it = current_.find(object);
        if (it == current_.end()) return;
        Voice& v = voices_[it->second];
        if (v.end == kNever && at >= v.start) v.end = at;
        current_.erase(it);
    }
    void take(const AudioRecord& r, std::size_t at) {
        switch (r.kind) {
            case AudioCall::Play: {
                endCurrent(r.object, at);
                const auto start = at + static_cast<std::size_t>(std::lround(r.delay * kRate));
                voices_.push_back({r.object, r.clip, start, kNever, 0, r.volume, r.loop});
                current_[r.object] = voices_.size() - 1;
                paused_.erase(r.object);
                break;
            }
            case AudioCall::Pause:
            case AudioCall::Stop: {
                const auto it = current_.find(r.object);
                if (it != current_.end() && r.kind == AudioCall::Pause) {
                    const Voice& v = voices_[it->second];
                    if (at >= v.start) paused_[r.object] = {v, at - v.start + v.offset};
                }
                endCurrent(r.object, at);
                break;
            }
            case AudioCall::Resume: {
                const auto it = paused_.find(r.object);
                if (it == paused_.end()) break;
                Voice v = it->second.first;
                v.start = at;
                v.end = kNever;
                v.offset = it->second.second;
                v.volume = r.volume;
                voices_.push_back(v);
                current_[r.object] = voices_.size() - 1;
                paused_.erase(it);
                break;
            }
            case AudioCall::Volume: {
                const auto it = current_.find(r.object);
                if (it == current_.end()) break;
                Voice v = voices_[it->second];
                if (at <= v.start) {
                    voices_[it->second].volume = r.volume;  // not begun yet: the whole of it
                    break;
                }
                endCurrent(r.object, at);
                v.offset = at - v.start + v.offset;
                v.start = at;
                v.end = kNever;
                v.volume = r.volume;
                voices_.push_back(v);
                current_[r.object] = voices_.size() - 1;
                break;
            }
        }
    }

    HeadlessGame& game_;
    std::size_t frames_ = 0;
    std::size_t heard_ = 0;
    std::vector<Voice> voices_;
    std::map<std::string, std::size_t> current_;
    std::map<std::string, std::pair<Voice, std::size_t>> paused_;
};

// Root mean square of an interleaved stretch, in dB of full scale.
inline double rmsDb(const float* samples, std::size_t count) {
    double sum = 0.0;
    for (std::size_t i = 0; i < count; ++i) sum += static_cast<double>(samples[i]) * samples[i];
    return 10.0 * std::log10(std::max(count ? sum / static_cast<double>(count) : 0.0, 1e-12));
}
inline double rmsDb(const std::vector<float>& stereo) { return rmsDb(stereo.data(), stereo.size()); }

// The levels (rmsDb) of consecutive windows of `frames` stereo frames.
inline std::vector<double> windowLevels(const std::vector<float>& stereo, std::size_t frames) {
    std::vector<double> levels;
    for (std::size_t i = 0; i + 2 * frames <= stereo.size(); i += 2 * frames)
        levels.push_back(rmsDb(stereo.data() + i, 2 * frames));
    return levels;
}

// The mix as a clip, for the spectrum checks.
inline game::Pcm asPcm(const std::vector<float>& stereo) {
    game::Pcm pcm;
    pcm.samples.reserve(stereo.size());
    for (float v : stereo)
        pcm.samples.push_back(static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f)));
    return pcm;
}

}  // namespace cf::test
