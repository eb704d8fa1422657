#pragma once
// The building blocks of the game's synthesized sounds: oscillators, noise,
// filters, envelopes and the conversion of a float mix to 16-bit PCM. Times are in
// seconds, frequencies in Hz, all at kRate frames per second. Nothing here reads a
// clock or a global random source, so every clip comes out the same on each call.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "content/sound_library.h"
#include "content/synth_slices.h"

namespace cf::game::synth {

constexpr double kPi = 3.14159265358979323846;
constexpr int kRate = 44100;

inline std::size_t framesFor(double seconds) { return static_cast<std::size_t>(std::lround(seconds * kRate)); }
inline double secondsOf(std::size_t frame) { return static_cast<double>(frame) / kRate; }
inline double midiHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }
inline double cents(double amount) { return std::pow(2.0, amount / 1200.0); }

// Stereo working buffer in floats, full scale ±1 before normalisation.
struct Buffer {
    explicit Buffer(std::size_t frames) : left(frames, 0.0f), right(frames, 0.0f) {}
    std::size_t frames() const { return left.size(); }
    std::vector<float> left;
    std::vector<float> right;
};

// splitmix64: small, fast and the same on every platform, unlike std distributions.
class Noise {
public:
    explicit Noise(std::uint64_t seed) : state_(seed) {}
    float next() {  // uniform in [-1, 1)
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        return static_cast<float>(static_cast<double>(z >> 11) * (2.0 / 9007199254740992.0) - 1.0);
    }

private:
    std::uint64_t state_;
};

// One cycle of a waveform, read with linear interpolation; phase in cycles, 0..1.
class Wavetable {
public:
    static constexpr int kSize = 2048;
    // harmonics[n] is the amplitude of harmonic n + 1 (sine phase); peak scaled to 1.
    explicit Wavetable(std::initializer_list<double> harmonics) {
        double peak = 0.0;
        for (int i = 0; i < kSize; ++i) {
            double value = 0.0;
            int n = 1;
            for (double amplitude : harmonics) value += amplitude * std::sin(2.0 * kPi * n++ * i / kSize);
            table_[static_cast<std::size_t>(i)] = static_cast<float>(value);
            peak = std::max(peak, std::abs(value));
        }
        for (float& v : table_) v = static_cast<float>(v / peak);
        table_[kSize] = table_[0];
    }
    float operator()(double phase) const {
        const double x = phase * kSize;
        const int i = static_cast<int>(x);
        const float frac = static_cast<float>(x - i);
        const auto at = static_cast<std::size_t>(i);
        return table_[at] + frac * (table_[at + 1] - table_[at]);
    }
    // The same for a phase in 1/2^32 cycles, as a FastOscillator keeps it.
    float operator()(std::uint32_t phase) const {
        constexpr int kFractionBits = 32 - 11;  // kSize is 2^11
        const std::uint32_t at = phase >> kFractionBits;
        const float frac = static_cast<float>(phase & ((1u << kFractionBits) - 1u)) * (1.0f / (1u << kFractionBits));
        return table_[at] + frac * (table_[at + 1] - table_[at]);
    }

private:
    std::array<float, kSize + 1> table_{};
};

const Wavetable& sineTable();

// A phase accumulator; frequency in Hz.
struct Oscillator {
    double phase = 0.0;
    double increment = 0.0;
    void setFrequency(double hz) { increment = hz / kRate; }
    double advance() {
        const double now = phase;
        phase += increment;
        if (phase >= 1.0) phase -= std::floor(phase);
        return now;
    }
};

// A phase accumulator in 1/2^32 cycles: wraps for free and costs an integer add,
// for the music's many voices. The frequency error is below 10 µHz.
struct FastOscillator {
    std::uint32_t phase = 0;
    std::uint32_t increment = 0;
    void setFrequency(double hz) { increment = static_cast<std::uint32_t>(std::llround(hz / kRate * 4294967296.0)); }
    void setPhase(double cycles) { phase = static_cast<std::uint32_t>(cycles * 4294967296.0); }
    std::uint32_t advance() { return std::exchange(phase, phase + increment); }
};

// exp(-t / seconds) sample by sample, by one multiplication each instead of an exp.
struct Decay {
    explicit Decay(double seconds) : factor(std::exp(-1.0 / (seconds * kRate))) {}
    double next() {
        const double now = value;
        value *= factor;
        return now;
    }
    double value = 1.0;
    double factor;
};

// Band-limited sawtooth (polyBLEP): rounds the reset so it does not alias into a buzz.
inline float sawBlep(double phase, double increment) {
    double value = 2.0 * phase - 1.0;
    if (phase < increment) {
        const double t = phase / increment;
        value -= t + t - t * t - 1.0;
    } else if (phase > 1.0 - increment) {
        const double t = (phase - 1.0) / increment;
        value -= t * t + t + t + 1.0;
    }
    return static_cast<float>(value);
}

// Trapezoidal state-variable filter: stable under fast cutoff changes, which the
// explosion's sweep needs. Cutoff in Hz.
class Svf {
public:
    struct Out {
        float low, band, high;
    };
    void tune(double cutoffHz, double q) {
        const double g = std::tan(kPi * std::min(cutoffHz, 0.45 * kRate) / kRate);
        k_ = 1.0 / q;
        a1_ = 1.0 / (1.0 + g * (g + k_));
        a2_ = g * a1_;
        a3_ = g * a2_;
    }
    Out process(float input) {
        const double v3 = input - ic2_;
        const double v1 = a1_ * ic1_ + a2_ * v3;
        const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        ic1_ = 2.0 * v1 - ic1_;
        ic2_ = 2.0 * v2 - ic2_;
        return {static_cast<float>(v2), static_cast<float>(v1), static_cast<float>(input - k_ * v1 - v2)};
    }

private:
    double k_ = 1.0, a1_ = 0.0, a2_ = 0.0, a3_ = 0.0;
    double ic1_ = 0.0, ic2_ = 0.0;
};

// Filters a loop's samples in place as if the loop had been playing for ever: the
// first pass only settles the filter state, the second keeps its output. A periodic
// input then gives a periodic output, so the end joins the start without a step.
// `filter(i, x)` returns the output for sample i.
template <class Filter>
void filterCyclic(std::vector<float>& data, Filter&& filter) {
    for (std::size_t i = 0; i < data.size(); ++i) (void)filter(i, data[i]);
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = filter(i, data[i]);
}

// Raised-cosine fades at both ends of a one-shot, so it neither starts nor stops on a step.
void fadeEdges(Buffer& buffer, double inSeconds, double outSeconds);

// The quietest frame among a loop's first `searchSeconds`: starting the loop there
// (a rotation, which keeps it seamless) makes playback begin close to silence.
std::size_t quietStart(const Buffer& buffer, double searchSeconds);

// Rounds half away from zero; inline, where std::lround is a library call per sample.
inline std::int16_t quantize(double value) { return static_cast<std::int16_t>(value + (value >= 0.0 ? 0.5 : -0.5)); }

// Scales the peak to `peakDb` dBFS and interleaves to 16-bit stereo, beginning at
// `firstFrame` and wrapping around (for loops; one-shots begin at 0). Converts in
// the buffer's own memory and leaves it empty.
Pcm toPcm(Buffer&& buffer, double peakDb, std::size_t firstFrame = 0);
// The same in slices (synth_slices.h), into `out` once done; `buffer` must outlive the slices.
Slices toPcmInSlices(Buffer&& buffer, double peakDb, std::size_t firstFrame, Pcm& out, SliceMeter& meter);

// Left and right gains for a pan of -1 (left) .. 1 (right), equal power.
std::pair<float, float> panGains(double pan);

// Adds a sound of `count` frames to `buffer` from frame `first` on, wrapping past
// the end to the start (a note that rings over a loop's end sounds at its start,
// so the loop has no seam). `sample(k)` gives the sound's k-th frame, mono.
template <class Sample>
void addWrapped(Buffer& buffer, std::size_t first, std::size_t count, double pan, Sample&& sample) {
    const std::size_t n = buffer.frames();
    if (n == 0) return;
    const auto [gl, gr] = panGains(pan);
    for (std::size_t k = 0, at = first % n; k < count; ++k, at = at + 1 == n ? 0 : at + 1) {
        const float v = sample(k);
        buffer.left[at] += v * gl;
        buffer.right[at] += v * gr;
    }
}

// Smoothstep of x clamped to 0..1: an envelope edge without corners.
inline double smoothEdge(double x) {
    x = std::clamp(x, 0.0, 1.0);
    return x * x * (3.0 - 2.0 * x);
}

}  // namespace cf::game::synth
