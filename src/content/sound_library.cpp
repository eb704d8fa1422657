// The game's sounds, synthesized: oscillators, filtered noise and envelopes.
#include "content/sound_library.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

namespace cf::game {

double Pcm::seconds() const {
    if (sampleRate <= 0 || channels <= 0) return 0.0;
    return static_cast<double>(samples.size() / static_cast<std::size_t>(channels)) / sampleRate;
}

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kRate = 44100;

std::size_t framesFor(double seconds) { return static_cast<std::size_t>(std::lround(seconds * kRate)); }
double midiHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }
double cents(double amount) { return std::pow(2.0, amount / 1200.0); }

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

const Wavetable& sineTable() {
    static const Wavetable table{1.0};
    return table;
}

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
float sawBlep(double phase, double increment) {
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
void fadeEdges(Buffer& buffer, double inSeconds, double outSeconds) {
    const std::size_t n = buffer.frames();
    const std::size_t in = std::min(n, framesFor(inSeconds));
    const std::size_t out = std::min(n, framesFor(outSeconds));
    for (std::size_t i = 0; i < in; ++i) {
        const auto g = static_cast<float>(0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / in));
        buffer.left[i] *= g;
        buffer.right[i] *= g;
    }
    for (std::size_t i = 0; i < out; ++i) {
        const auto g = static_cast<float>(0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / out));
        buffer.left[n - 1 - i] *= g;
        buffer.right[n - 1 - i] *= g;
    }
}

// The quietest frame among a loop's first `searchSeconds`: starting the loop there
// (a rotation, which keeps it seamless) makes playback begin close to silence.
std::size_t quietStart(const Buffer& buffer, double searchSeconds) {
    const std::size_t search = std::min(buffer.frames(), framesFor(searchSeconds));
    std::size_t best = 0;
    float quietest = 1e30f;
    for (std::size_t i = 0; i < search; ++i) {
        const float level = std::abs(buffer.left[i]) + std::abs(buffer.right[i]);
        if (level < quietest) {
            quietest = level;
            best = i;
        }
    }
    return best;
}

// Rounds half away from zero; inline, where std::lround is a library call per sample.
std::int16_t quantize(double value) { return static_cast<std::int16_t>(value + (value >= 0.0 ? 0.5 : -0.5)); }

// Scales the peak to `peakDb` dBFS and interleaves to 16-bit stereo, beginning at
// `firstFrame` and wrapping around (for loops; one-shots begin at 0).
Pcm toPcm(const Buffer& buffer, double peakDb, std::size_t firstFrame = 0) {
    float peak = 0.0f;
    for (std::size_t i = 0; i < buffer.frames(); ++i)
        peak = std::max({peak, std::abs(buffer.left[i]), std::abs(buffer.right[i])});
    const double gain = peak > 0.0f ? std::pow(10.0, peakDb / 20.0) * 32767.0 / peak : 0.0;
    Pcm pcm;
    pcm.sampleRate = kRate;
    pcm.channels = 2;
    pcm.samples.resize(buffer.frames() * 2);
    for (std::size_t i = 0, from = firstFrame; i < buffer.frames(); ++i, ++from) {
        if (from == buffer.frames()) from = 0;
        pcm.samples[2 * i] = quantize(buffer.left[from] * gain);
        pcm.samples[2 * i + 1] = quantize(buffer.right[from] * gain);
    }
    return pcm;
}

// Left and right gains for a pan of -1 (left) .. 1 (right), equal power.
std::pair<float, float> panGains(double pan) {
    const double angle = (pan + 1.0) * 0.25 * kPi;
    return {static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle))};
}

Pcm makeClick() {
    Buffer b(framesFor(0.05));
    Noise noise(0xC11C);
    Oscillator tone;
    const Wavetable& sine = sineTable();
    for (std::size_t i = 0; i < b.frames(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The pitch drops fast from 2.6 kHz to 1.5 kHz: a tick, not a beep.
        tone.setFrequency(1500.0 + 1100.0 * std::exp(-t / 0.006));
        const double body = sine(tone.advance()) * std::exp(-t / 0.009);
        const double snap = noise.next() * 0.35 * std::exp(-t / 0.0012);
        b.left[i] = b.right[i] = static_cast<float>(body + snap);
    }
    fadeEdges(b, 0.0007, 0.01);
    return toPcm(b, -3.0);
}

Pcm makeSwipe() {
    const double length = 0.32;
    Buffer b(framesFor(length));
    Noise shared(0x5E1BE), own(0x5E1BF);
    Svf left, right;
    for (std::size_t i = 0; i < b.frames(); ++i) {
        const double x = static_cast<double>(i) / static_cast<double>(b.frames());  // 0..1
        if (i % 16 == 0) {
            // The band sweeps up from 350 Hz to 2.8 kHz: air rushing past.
            const double centre = 350.0 * std::pow(8.0, x);
            left.tune(centre, 1.1);
            right.tune(centre * 1.06, 1.1);
        }
        // Swells to its loudest at 40 % and dies away; zero at both ends.
        const double envelope = std::pow(x / 0.4, 1.6) * std::pow((1.0 - x) / 0.6, 2.4);
        const float common = shared.next();
        const auto [gl, gr] = panGains(-0.6 + 1.2 * x);  // passes from left to right
        b.left[i] = static_cast<float>(envelope * gl) * left.process(0.8f * common + 0.4f * own.next()).band;
        b.right[i] = static_cast<float>(envelope * gr) * right.process(0.8f * common + 0.4f * own.next()).band;
    }
    fadeEdges(b, 0.002, 0.01);
    return toPcm(b, -3.0);
}

// Every periodic part of the 2 s loop has a whole number of cycles in it, so
// frequencies are multiples of 0.5 Hz.
Pcm makeEngine() {
    constexpr double kLoop = 2.0;
    Buffer b(framesFor(kLoop));
    const std::size_t n = b.frames();
    Noise noise(0xE4614E);
    const Wavetable& sine = sineTable();
    struct Voice {
        double hz;
        float left, right;
    };
    // Three detuned saws on the fundamental and its fifth, beating slowly.
    const std::array<Voice, 4> saws{{{48.0, 0.5f, 0.5f}, {48.5, 0.45f, 0.2f}, {47.5, 0.2f, 0.45f}, {72.0, 0.25f, 0.25f}}};
    std::array<Oscillator, 4> oscillators{};
    for (std::size_t v = 0; v < saws.size(); ++v) {
        oscillators[v].setFrequency(saws[v].hz);
        oscillators[v].phase = 0.25 * static_cast<double>(v);
    }
    Oscillator sub;
    sub.setFrequency(24.0);
    std::vector<float> rumble(n);
    for (float& r : rumble) r = noise.next();
    Svf rumbleFilter;
    rumbleFilter.tune(220.0, 0.7);
    filterCyclic(rumble, [&](std::size_t, float x) { return rumbleFilter.process(x).low; });

    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        float l = 0.0f, r = 0.0f;
        for (std::size_t v = 0; v < saws.size(); ++v) {
            const float s = sawBlep(oscillators[v].advance(), oscillators[v].increment);
            l += saws[v].left * s;
            r += saws[v].right * s;
        }
        const auto low = static_cast<float>(0.6 * sine(sub.advance()) + 1.4 * rumble[i]);
        // An 8 Hz throb of the pistons.
        const auto throb = static_cast<float>(1.0 + 0.15 * std::sin(2.0 * kPi * 8.0 * t));
        b.left[i] = (l + low) * throb;
        b.right[i] = (r + low) * throb;
    }
    // Dark: only the lowest harmonics of the saws pass, with a slow breathing cutoff.
    for (std::vector<float>* channel : {&b.left, &b.right}) {
        Svf lowPass;
        filterCyclic(*channel, [&](std::size_t i, float x) {
            if (i % 32 == 0) lowPass.tune(400.0 * (1.0 + 0.2 * std::sin(2.0 * kPi * 0.5 * i / kRate)), 0.9);
            return lowPass.process(x).low;
        });
    }
    return toPcm(b, -5.0, quietStart(b, 0.01));  // a steady hum: lower, to sit under the effects
}

Pcm makeThrust() {
    constexpr double kLoop = 1.0;
    Buffer b(framesFor(kLoop));
    const std::size_t n = b.frames();
    Noise shared(0x7A57), ownLeft(0x7A58), ownRight(0x7A59);
    for (std::size_t i = 0; i < n; ++i) {
        const float common = shared.next();
        b.left[i] = 0.7f * common + 0.5f * ownLeft.next();
        b.right[i] = 0.7f * common + 0.5f * ownRight.next();
    }
    for (std::vector<float>* channel : {&b.left, &b.right}) {
        Svf highPass, roar, lowPass, rumble;
        highPass.tune(450.0, 0.7);
        roar.tune(1900.0, 1.4);
        rumble.tune(140.0, 0.7);
        filterCyclic(*channel, [&](std::size_t i, float x) {
            const double t = static_cast<double>(i) / kRate;
            // Wobbles of whole cycles per loop (2, 3 and 7 Hz) keep it alive and seamless.
            if (i % 32 == 0) lowPass.tune(5200.0 * (1.0 + 0.15 * std::sin(2.0 * kPi * 2.0 * t)), 0.7);
            const Svf::Out hiss = highPass.process(x);
            const float bright = lowPass.process(hiss.high).low;
            const float body = roar.process(x).band;
            const float low = rumble.process(x).low;
            const double gain = 1.0 + 0.1 * std::sin(2.0 * kPi * 3.0 * t) + 0.05 * std::sin(2.0 * kPi * 7.0 * t + 1.0);
            return static_cast<float>(gain * (0.8 * bright + 0.9 * body + 1.2 * low));
        });
    }
    return toPcm(b, -3.0, quietStart(b, 0.01));
}

Pcm makeExplosion() {
    constexpr double kLength = 1.6;
    Buffer b(framesFor(kLength));
    Noise shared(0xB0011), ownLeft(0xB0012), ownRight(0xB0013), debris(0xB0014);
    Svf left, right, rumble;
    rumble.tune(90.0, 0.8);
    Oscillator thump;
    const Wavetable& sine = sineTable();
    for (std::size_t i = 0; i < b.frames(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        if (i % 16 == 0) {
            // The blast closes from 6.6 kHz to a dull 120 Hz within a second.
            const double cutoff = 120.0 + 6500.0 * std::exp(-t / 0.22);
            left.tune(cutoff, 0.8);
            right.tune(cutoff * 1.03, 0.8);
        }
        const double attack = std::min(1.0, t / 0.004);
        const double blast = attack * std::exp(-t / 0.42);
        const float common = shared.next();
        const float l = left.process(0.7f * common + 0.5f * ownLeft.next()).low;
        const float r = right.process(0.7f * common + 0.5f * ownRight.next()).low;
        const double tail = 2.2 * rumble.process(debris.next()).low * attack * std::exp(-t / 0.6);
        // The thump: a sine falling from 120 Hz to 40 Hz.
        thump.setFrequency(40.0 + 80.0 * std::exp(-t / 0.07));
        const double boom = 0.9 * sine(thump.advance()) * std::min(1.0, t / 0.002) * std::exp(-t / 0.28);
        b.left[i] = static_cast<float>(0.8 * blast * l + tail + boom);
        b.right[i] = static_cast<float>(0.8 * blast * r + tail + boom);
    }
    fadeEdges(b, 0.001, 0.12);
    return toPcm(b, -3.0);
}

// A note of a bell-like pluck added to `b`: `start` and `length` in seconds,
// decay time constant in seconds, pan -1..1.
void addPluck(Buffer& b, const Wavetable& shape, double note, double start, double length, double decay,
              double level, double pan) {
    const std::size_t first = framesFor(start);
    const std::size_t count = std::min(framesFor(length), b.frames() - std::min(b.frames(), first));
    const auto [gl, gr] = panGains(pan);
    Oscillator osc, shimmer;
    osc.setFrequency(midiHz(note));
    shimmer.setFrequency(midiHz(note) * cents(4.0));
    const std::size_t release = framesFor(0.05);
    Decay fall(decay);
    for (std::size_t k = 0; k < count; ++k) {
        const double t = static_cast<double>(k) / kRate;
        double envelope = std::min(1.0, t / 0.004) * fall.next();
        if (k + release > count) envelope *= static_cast<double>(count - k) / release;
        const double v = level * envelope * (0.7 * shape(osc.advance()) + 0.3 * shape(shimmer.advance()));
        b.left[first + k] += static_cast<float>(v * gl);
        b.right[first + k] += static_cast<float>(v * gr);
    }
}

Pcm makeFinish() {
    Buffer b(framesFor(1.5));
    const Wavetable bell{1.0, 0.3, 0.1, 0.05};
    // C major, rising: C5 E5 G5, then C6 held over a quiet chord and a sparkle.
    constexpr std::array<double, 3> kRise{72.0, 76.0, 79.0};
    for (std::size_t i = 0; i < kRise.size(); ++i)
        addPluck(b, bell, kRise[i], 0.1 * static_cast<double>(i), 1.0, 0.3, 0.5, -0.4 + 0.25 * static_cast<double>(i));
    addPluck(b, bell, 84.0, 0.3, 1.2, 0.55, 0.6, 0.3);
    for (double note : kRise) addPluck(b, bell, note, 0.3, 1.2, 0.5, 0.18, 0.0);
    addPluck(b, sineTable(), 96.0, 0.3, 0.8, 0.2, 0.12, 0.5);
    fadeEdges(b, 0.001, 0.1);
    return toPcm(b, -3.0);
}

Pcm makeFail() {
    Buffer b(framesFor(1.1));
    // A soft square: odd harmonics falling faster than a true square's.
    const Wavetable reed{1.0, 0.0, 0.2, 0.0, 0.07, 0.0, 0.03};
    struct Tone {
        double note, start, length;
    };
    // E4, D#4, D4, then C#4 held, sagging and wavering.
    constexpr std::array<Tone, 4> kTones{{{64.0, 0.0, 0.2}, {63.0, 0.22, 0.2}, {62.0, 0.44, 0.2}, {61.0, 0.66, 0.42}}};
    for (const Tone& tone : kTones) {
        const bool last = &tone == &kTones.back();
        const std::size_t first = framesFor(tone.start);
        const std::size_t count = std::min(framesFor(tone.length), b.frames() - first);
        Oscillator osc;
        for (std::size_t k = 0; k < count; ++k) {
            const double t = static_cast<double>(k) / kRate;
            const double x = static_cast<double>(k) / count;
            double bend = 0.0;  // cents
            if (last) bend = -60.0 * x + 25.0 * x * std::sin(2.0 * kPi * 5.5 * t);
            osc.setFrequency(midiHz(tone.note) * cents(bend));
            const double attack = std::min(1.0, t / 0.01);
            const double release = std::min(1.0, static_cast<double>(count - k) / framesFor(0.06));
            const double v = 0.5 * attack * release * (last ? 1.0 - 0.4 * x : 1.0) * reed(osc.advance());
            b.left[first + k] += static_cast<float>(v);
            b.right[first + k] += static_cast<float>(v);
        }
    }
    fadeEdges(b, 0.001, 0.02);
    return toPcm(b, -8.0);  // sustained and dense, it sounds as loud as the others this way
}

// The menu loop: 8 chords of 2 bars each at 96 beats a minute, in C major.
// Notes are written into the loop with wrap-around, so a note ringing past the end
// sounds at the start and the loop has no seam at all.
class MusicLoop {
public:
    static constexpr double kBeat = 60.0 / 96.0;  // seconds
    static constexpr int kBeatsPerChord = 8;
    static constexpr double kChordSeconds = kBeat * kBeatsPerChord;

    struct Chord {
        int bass;                 // MIDI note of the root
        std::array<int, 4> pad;   // MIDI notes, low to high
    };
    // Cmaj7 Am7 Fmaj7 G6 | Em7 Am9 Dm9 G7sus4: falling fifths, back home to C.
    static constexpr std::array<Chord, 8> kChords{{{36, {60, 64, 67, 71}},
                                                   {45, {60, 64, 67, 69}},
                                                   {41, {60, 64, 65, 69}},
                                                   {43, {59, 62, 67, 69}},
                                                   {40, {59, 62, 64, 67}},
                                                   {45, {59, 60, 64, 67}},
                                                   {38, {60, 64, 65, 69}},
                                                   {43, {60, 62, 65, 67}}}};

    MusicLoop() : mix_(framesFor(kChordSeconds * kChords.size())), arp_(mix_.frames(), 0.0f) {}

    Pcm render() {
        for (std::size_t c = 0; c < kChords.size(); ++c) {
            const double start = kChordSeconds * static_cast<double>(c);
            addPad(kChords[c], start);
            addBass(kChords[c].bass, start);
            addArpeggio(kChords[c], c, start);
        }
        addEchoes();
        return toPcm(mix_, -6.0, quietStart(mix_, 0.01));
    }

private:
    std::size_t wrap(std::size_t frame) const { return frame % mix_.frames(); }
    std::size_t next(std::size_t frame) const { return frame + 1 == mix_.frames() ? 0 : frame + 1; }

    // Two detuned voices per note, one each side, swelling in and out over the
    // chord. The chord's notes share one pass over the loop.
    void addPad(const Chord& chord, double start) {
        const Wavetable& soft = padTable();
        constexpr double kAttack = 1.2, kRelease = 1.6;
        const std::size_t first = framesFor(start);
        const std::size_t count = framesFor(kChordSeconds + kRelease);
        const std::size_t held = framesFor(kChordSeconds);
        const std::size_t attack = framesFor(kAttack);
        std::array<FastOscillator, 4> left{}, right{};
        for (std::size_t v = 0; v < chord.pad.size(); ++v) {
            left[v].setFrequency(midiHz(chord.pad[v]) * cents(-5.0));
            right[v].setFrequency(midiHz(chord.pad[v]) * cents(5.0));
            left[v].setPhase(phases_.next() * 0.5 + 0.5);
            right[v].setPhase(phases_.next() * 0.5 + 0.5);
        }
        for (std::size_t k = 0, at = wrap(first); k < count; ++k, at = next(at)) {
            double envelope = 1.0;
            if (k < attack) envelope = smooth(static_cast<double>(k) / kRate / kAttack);
            if (k >= held) envelope = smooth(1.0 - static_cast<double>(k - held) / kRate / kRelease);
            float l = 0.0f, r = 0.0f;
            for (std::size_t v = 0; v < left.size(); ++v) {
                l += soft(left[v].advance());
                r += soft(right[v].advance());
            }
            const auto level = static_cast<float>(0.11 * envelope);
            mix_.left[at] += level * l;
            mix_.right[at] += level * r;
        }
    }

    // Per bar: the root for two beats, again for one, then the fifth.
    void addBass(int root, double chordStart) {
        struct Step {
            int interval;
            double beat, beats;
        };
        constexpr std::array<Step, 3> kBar{{{0, 0.0, 2.0}, {0, 2.0, 1.0}, {7, 3.0, 1.0}}};
        static const Wavetable round{1.0, 0.3, 0.12};
        for (int bar = 0; bar < 2; ++bar) {
            for (const Step& step : kBar) {
                const double start = chordStart + kBeat * (4.0 * bar + step.beat);
                const std::size_t first = framesFor(start);
                const std::size_t count = framesFor(kBeat * step.beats);
                const std::size_t release = framesFor(0.08);
                FastOscillator osc;
                osc.setFrequency(midiHz(root + step.interval));
                Decay fall(0.3);
                for (std::size_t k = 0, at = wrap(first); k < count; ++k, at = next(at)) {
                    const double t = static_cast<double>(k) / kRate;
                    double envelope = std::min(1.0, t / 0.012) * (0.65 + 0.35 * fall.next());
                    if (k + release > count) envelope *= smooth(static_cast<double>(count - k) / release);
                    const auto v = static_cast<float>(0.3 * envelope * round(osc.advance()));
                    mix_.left[at] += v;
                    mix_.right[at] += v;
                }
            }
        }
    }

    // Eighth notes over the chord an octave up. The first two chords play only the
    // beats, so the loop opens sparsely and fills out.
    void addArpeggio(const Chord& chord, std::size_t chordIndex, double chordStart) {
        constexpr std::array<int, 16> kPattern{0, 1, 2, 3, 2, 1, 2, 3, 1, 2, 3, 2, 0, 1, 2, 1};
        static const Wavetable glass{1.0, 0.2, 0.05};
        const double eighth = kBeat / 2.0;
        for (std::size_t s = 0; s < kPattern.size(); ++s) {
            const bool onBeat = s % 2 == 0;
            if (chordIndex < 2 && !onBeat) continue;
            const double level = (s % 8 == 0 ? 0.16 : onBeat ? 0.12 : 0.085);
            const double note = chord.pad[static_cast<std::size_t>(kPattern[s])] + 12.0;
            const std::size_t first = framesFor(chordStart + eighth * static_cast<double>(s));
            const std::size_t count = framesFor(0.9);
            const std::size_t release = framesFor(0.06);
            FastOscillator osc;
            osc.setFrequency(midiHz(note));
            Decay fall(0.28);
            for (std::size_t k = 0, at = wrap(first); k < count; ++k, at = next(at)) {
                const double t = static_cast<double>(k) / kRate;
                double envelope = std::min(1.0, t / 0.004) * fall.next();
                if (k + release > count) envelope *= smooth(static_cast<double>(count - k) / release);
                arp_[at] += static_cast<float>(level * envelope * glass(osc.advance()));
            }
        }
    }

    // The arpeggio in the middle with dotted-eighth echoes bouncing between the sides.
    void addEchoes() {
        const std::size_t delay = framesFor(kBeat * 0.75);
        const std::size_t n = mix_.frames();
        std::array<std::size_t, 5> tap{};  // tap[r]: the frame heard r echoes ago
        for (std::size_t r = 0; r < tap.size(); ++r) tap[r] = wrap(n - wrap(r * delay));
        for (std::size_t i = 0; i < n; ++i) {
            mix_.left[i] += 0.8f * arp_[i] + 0.28f * arp_[tap[2]] + 0.1f * arp_[tap[4]];
            mix_.right[i] += 0.8f * arp_[i] + 0.34f * arp_[tap[1]] + 0.14f * arp_[tap[3]];
            for (std::size_t& at : tap) at = next(at);
        }
    }

    static double smooth(double x) {
        x = std::clamp(x, 0.0, 1.0);
        return x * x * (3.0 - 2.0 * x);
    }
    static const Wavetable& padTable() {
        static const Wavetable table{1.0, 0.25, 0.11, 0.06, 0.04, 0.03};
        return table;
    }

    Buffer mix_;
    std::vector<float> arp_;  // mono; spread into the mix by addEchoes
    Noise phases_{0x3C0DE};
};

Pcm makeMusic() { return MusicLoop().render(); }

struct ClipMaker {
    const char* name;
    Pcm (*make)();
};
constexpr std::array<ClipMaker, 8> kMakers{{{"click", makeClick},
                                            {"swipe", makeSwipe},
                                            {"engine", makeEngine},
                                            {"thrust", makeThrust},
                                            {"explosion", makeExplosion},
                                            {"finish", makeFinish},
                                            {"fail", makeFail},
                                            {"music", makeMusic}}};

}  // namespace

std::optional<Pcm> synthesizeClip(std::string_view name) {
    for (const ClipMaker& maker : kMakers)
        if (name == maker.name) return maker.make();
    return std::nullopt;
}

const Pcm* soundClip(std::string_view name) {
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<Pcm>, std::less<>> made;
    const std::lock_guard lock(mutex);
    if (auto found = made.find(name); found != made.end()) return found->second.get();
    std::optional<Pcm> clip = synthesizeClip(name);
    if (!clip) return nullptr;
    return made.emplace(std::string(name), std::make_unique<Pcm>(std::move(*clip))).first->second.get();
}

std::vector<std::string> soundClipNames() {
    std::vector<std::string> names;
    for (const ClipMaker& maker : kMakers) names.emplace_back(maker.name);
    return names;
}

}  // namespace cf::game
