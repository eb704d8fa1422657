#pragma once
// Every sound of the game, synthesized from parameters: no audio file is read.
// Clips are made on first use and kept for the rest of the process.
//
//   "click"      UI tick, 0.05 s
//   "swipe"      soft whoosh, 0.32 s
//   "engine"     engine drone with a turbine whine, seamless loop of 2 s
//   "thrust"     jet roar, seamless loop of 1 s
//   "explosion"  noise burst with a falling low-pass and a low thump, 1.6 s
//   "finish"     major arpeggio jingle, 1.5 s
//   "fail"       descending tones, 1.1 s
//   "music"      calm background loop of 40 s (pad, bass, arpeggio)
//   "jump" "switch" "land" "fall" "crash" "zap" "celebration" "ambience": the run's
//                actions and ends (content/run_clips.h)
//   "runmusic1".."runmusic3": the run's music by group of levels (content/run_music.h)
//
// Peaks sit at -3 dBFS, lower for the dense sustained ones (music -6, thrust -7,
// engine and fail -8) and the explosion (-5, heard over the rest of the run), so that at one volume they sound about
// equally loud and a run's sounds together leave headroom. One-shots fade in and out over a few milliseconds; loops
// join their end to their start and begin near silence.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cf::game {

struct Pcm {
    int sampleRate = 44100;  // frames per second
    int channels = 2;
    std::vector<std::int16_t> samples;  // interleaved, frames × channels
    double seconds() const;
};

// The cached clip of that name, made on the first call; nullptr for an unknown
// name. The clip lives until the process ends. Safe to call from any thread; a
// caller waits only for the clip it asks for.
const Pcm* soundClip(std::string_view name);

// Makes a slice of the named clip's making, for a host with no thread to make
// clips on (the browser): a bounded piece of the synthesis, so a frame that calls
// it is not held up. True once soundClip(name) returns without making anything
// (true at once for an unknown name). The clip is the same, sample for sample, as
// made in one go.
bool makeSoundClipSlice(std::string_view name);

// Makes the clip afresh, bypassing the cache; nothing for an unknown name. The
// result is the same on every call (fixed seeds, no clock).
std::optional<Pcm> synthesizeClip(std::string_view name);

// A clip made afresh a slice at a time: the music in many slices, the short
// clips in one. The same samples as synthesizeClip's, however it is sliced.
class ClipInSlices {
public:
    explicit ClipInSlices(std::string_view name);  // nothing to make for an unknown name
    ~ClipInSlices();
    ClipInSlices(const ClipInSlices&) = delete;
    ClipInSlices& operator=(const ClipInSlices&) = delete;

    bool next();                // makes one slice; false once the clip is made
    std::optional<Pcm> take();  // the clip (made to the end first); nothing for an unknown name

private:
    struct Making;
    std::unique_ptr<Making> making_;
};

// The names soundClip knows, in the order of the list above.
std::vector<std::string> soundClipNames();

}  // namespace cf::game
