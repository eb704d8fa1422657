// The game's sounds, synthesized: oscillators, filtered noise and envelopes.
#include "content/sound_library.h"

#include "content/run_clips.h"
#include "content/run_music.h"
#include "content/synth_kit.h"
#include "content/synth_slices.h"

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

using namespace synth;

Pcm makeClick() {
    Buffer b(framesFor(0.05));
    Noise noise(0xC11C);
    Oscillator tone;
    const Wavetable& sine = sineTable();
    for (std::size_t i = 0; i < b.frames(); ++i) {
        const double t = secondsOf(i);
        // The pitch drops fast from 2.6 kHz to 1.5 kHz: a tick, not a beep.
        tone.setFrequency(1500.0 + 1100.0 * std::exp(-t / 0.006));
        const double body = sine(tone.advance()) * std::exp(-t / 0.009);
        const double snap = noise.next() * 0.35 * std::exp(-t / 0.0012);
        b.left[i] = b.right[i] = static_cast<float>(body + snap);
    }
    fadeEdges(b, 0.0007, 0.01);
    return toPcm(std::move(b), -3.0);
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
    return toPcm(std::move(b), -3.0);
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
    // A buzzing core on 110 Hz with its fifth and octave, detuned so they beat
    // slowly: the harmonics from 220 Hz up carry it on small speakers.
    const std::array<Voice, 5> saws{{{110.0, 0.5f, 0.5f},
                                     {110.5, 0.4f, 0.15f},
                                     {109.5, 0.15f, 0.4f},
                                     {165.0, 0.22f, 0.22f},
                                     {220.5, 0.18f, 0.18f}}};
    std::array<Oscillator, 5> oscillators{};
    for (std::size_t v = 0; v < saws.size(); ++v) {
        oscillators[v].setFrequency(saws[v].hz);
        oscillators[v].phase = 0.2 * static_cast<double>(v);
    }
    // The turbine: a whine at 1.32 kHz and 1.98 kHz, the second beating against it.
    Oscillator whine, whineFifth, sub;
    whine.setFrequency(1320.0);
    whineFifth.setFrequency(1980.5);
    sub.setFrequency(55.0);
    // Air rushing past the hull: noise in a band around 900 Hz.
    std::vector<float> air(n);
    for (float& a : air) a = noise.next();
    Svf airBand;
    airBand.tune(900.0, 0.8);
    filterCyclic(air, [&](std::size_t, float x) { return airBand.process(x).band; });

    for (std::size_t i = 0; i < n; ++i) {
        const double t = secondsOf(i);
        float l = 0.0f, r = 0.0f;
        for (std::size_t v = 0; v < saws.size(); ++v) {
            const float s = sawBlep(oscillators[v].advance(), oscillators[v].increment);
            l += saws[v].left * s;
            r += saws[v].right * s;
        }
        // An 8 Hz throb of the drive and a slower swell of the whine.
        const auto throb = static_cast<float>(1.0 + 0.18 * std::sin(2.0 * kPi * 8.0 * t));
        const double swell = 0.7 + 0.3 * std::sin(2.0 * kPi * 0.5 * t);
        const auto turbine =
            static_cast<float>(swell * (0.07 * sine(whine.advance()) + 0.035 * sine(whineFifth.advance())));
        const auto low = static_cast<float>(0.25 * sine(sub.advance()));
        b.left[i] = (l + low) * throb + turbine + 0.35f * air[i];
        b.right[i] = (r + low) * throb + turbine + 0.35f * air[(i + 4410) % n];
    }
    // A low-pass breathing around 1.8 kHz takes the saws' fizz off; a high-pass
    // thins the fundamental, which small speakers cannot play anyway.
    for (std::vector<float>* channel : {&b.left, &b.right}) {
        Svf lowPass, highPass;
        highPass.tune(200.0, 0.7);
        filterCyclic(*channel, [&](std::size_t i, float x) {
            if (i % 32 == 0) lowPass.tune(1800.0 * (1.0 + 0.15 * std::sin(2.0 * kPi * 0.5 * i / kRate)), 0.8);
            const float body = lowPass.process(x).low;
            return highPass.process(body).high + 0.3f * body;
        });
    }
    return toPcm(std::move(b), -8.0, quietStart(b, 0.01));  // a steady drone: lower, to sit under the effects
}

// The jet of the jump button: a roar of noise weighted towards the low mids,
// rather than a hiss.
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
        Svf roar, body, lowPass, rumble;
        roar.tune(650.0, 1.1);
        body.tune(1500.0, 0.9);
        rumble.tune(160.0, 0.7);
        filterCyclic(*channel, [&](std::size_t i, float x) {
            const double t = secondsOf(i);
            // Wobbles of whole cycles per loop (2, 3 and 7 Hz) keep it alive and seamless.
            if (i % 32 == 0) lowPass.tune(2600.0 * (1.0 + 0.15 * std::sin(2.0 * kPi * 2.0 * t)), 0.7);
            const float low = rumble.process(x).low;
            const float mid = roar.process(x).band;
            const float upper = lowPass.process(body.process(x).band).low;
            const double gain = 1.0 + 0.12 * std::sin(2.0 * kPi * 3.0 * t) + 0.06 * std::sin(2.0 * kPi * 7.0 * t + 1.0);
            return static_cast<float>(gain * (1.1 * mid + 0.6 * upper + 0.6 * low));
        });
    }
    return toPcm(std::move(b), -7.0, quietStart(b, 0.01));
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
        const double t = secondsOf(i);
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
    return toPcm(std::move(b), -5.0);  // sounds over the engine, the music and the crash
}

// A note of a bell-like pluck added to `b`: `start` and `length` in seconds,
// decay time constant in seconds, pan -1..1.
void addPluck(Buffer& b, const Wavetable& shape, double note, double start, double length, double decay, double level,
              double pan) {
    const std::size_t first = framesFor(start);
    const std::size_t count = std::min(framesFor(length), b.frames() - std::min(b.frames(), first));
    const auto [gl, gr] = panGains(pan);
    Oscillator osc, shimmer;
    osc.setFrequency(midiHz(note));
    shimmer.setFrequency(midiHz(note) * cents(4.0));
    const std::size_t release = framesFor(0.05);
    Decay fall(decay);
    for (std::size_t k = 0; k < count; ++k) {
        const double t = secondsOf(k);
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
    return toPcm(std::move(b), -3.0);
}

// A star taken: two bright bell notes a fifth apart, over in a moment.
Pcm makeStar() {
    Buffer b(framesFor(0.6));
    const Wavetable bell{1.0, 0.3, 0.1, 0.05};
    addPluck(b, bell, 88.0, 0.0, 0.5, 0.18, 0.45, -0.2);
    addPluck(b, bell, 95.0, 0.07, 0.5, 0.22, 0.45, 0.2);
    fadeEdges(b, 0.001, 0.05);
    return toPcm(std::move(b), -4.0);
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
            const double t = secondsOf(k);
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
    return toPcm(std::move(b), -8.0);  // sustained and dense, it sounds as loud as the others this way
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
        int bass;                // MIDI note of the root
        std::array<int, 4> pad;  // MIDI notes, low to high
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

    MusicLoop() : mix_(framesFor(kChordSeconds * kChords.size())), note_(framesFor(0.9), 0.0f) {}

    // Makes the loop into `out` a slice at a time (synth_slices.h).
    Slices render(Pcm& out) {
        for (std::size_t c = 0; c < kChords.size(); ++c) {
            const double start = kChordSeconds * static_cast<double>(c);
            for (Slices part = addPad(kChords[c], start); part.next();) co_yield SliceBreak{};
            for (Slices part = addBass(kChords[c].bass, start); part.next();) co_yield SliceBreak{};
            for (Slices part = addArpeggio(kChords[c], c, start); part.next();) co_yield SliceBreak{};
        }
        const std::size_t quiet = quietStart(mix_, 0.01);
        for (Slices part = toPcmInSlices(std::move(mix_), -6.0, quiet, out, meter_); part.next();)
            co_yield SliceBreak{};
    }

private:
    std::size_t wrap(std::size_t frame) const { return frame % mix_.frames(); }
    std::size_t next(std::size_t frame) const { return frame + 1 == mix_.frames() ? 0 : frame + 1; }

    // Two detuned voices per note, one each side, swelling in and out over the
    // chord. The chord's notes share one pass over the loop.
    Slices addPad(const Chord& chord, double start) {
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
        // The frames from..to, written from `at` on; returns where the next frame goes.
        // A plain function between the slice breaks, which the compiler makes as fast
        // as a loop outside a coroutine.
        const auto run = [&](std::size_t from, std::size_t to, std::size_t at) {
            for (std::size_t k = from; k < to; ++k, at = next(at)) {
                double envelope = 1.0;
                if (k < attack) envelope = smooth(secondsOf(k) / kAttack);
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
            return at;
        };
        const std::size_t runFrames = SliceMeter::kSliceWork / (2 * left.size());
        for (std::size_t k = 0, at = wrap(first); k < count; k += runFrames) {
            at = run(k, std::min(count, k + runFrames), at);
            if (meter_.spend(SliceMeter::kSliceWork)) co_yield SliceBreak{};
        }
    }

    // Per bar: the root for two beats, again for one, then the fifth.
    Slices addBass(int root, double chordStart) {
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
                    const double t = secondsOf(k);
                    double envelope = std::min(1.0, t / 0.012) * (0.65 + 0.35 * fall.next());
                    if (k + release > count) envelope *= smooth(static_cast<double>(count - k) / release);
                    const auto v = static_cast<float>(0.3 * envelope * round(osc.advance()));
                    mix_.left[at] += v;
                    mix_.right[at] += v;
                }
                if (meter_.spend(count)) co_yield SliceBreak{};
            }
        }
    }

    // Eighth notes over the chord an octave up. The first two chords play only the
    // beats, so the loop opens sparsely and fills out.
    Slices addArpeggio(const Chord& chord, std::size_t chordIndex, double chordStart) {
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
            for (std::size_t k = 0; k < count; ++k) {
                const double t = secondsOf(k);
                double envelope = std::min(1.0, t / 0.004) * fall.next();
                if (k + release > count) envelope *= smooth(static_cast<double>(count - k) / release);
                note_[k] = static_cast<float>(level * envelope * glass(osc.advance()));
            }
            if (meter_.spend(count)) co_yield SliceBreak{};
            for (Slices part = addWithEchoes(first, count); part.next();) co_yield SliceBreak{};
        }
    }

    // A note in the middle with dotted-eighth echoes bouncing between the sides.
    Slices addWithEchoes(std::size_t first, std::size_t count) {
        const std::size_t delay = framesFor(kBeat * 0.75);
        struct Tap {
            std::size_t echoes;
            float left, right;
        };
        constexpr std::array<Tap, 5> kTaps{
            {{0, 0.8f, 0.8f}, {1, 0.0f, 0.34f}, {2, 0.28f, 0.0f}, {3, 0.0f, 0.14f}, {4, 0.1f, 0.0f}}};
        for (const Tap& tap : kTaps) {
            for (std::size_t k = 0, at = wrap(first + tap.echoes * delay); k < count; ++k, at = next(at)) {
                mix_.left[at] += tap.left * note_[k];
                mix_.right[at] += tap.right * note_[k];
            }
            if (meter_.spend(count)) co_yield SliceBreak{};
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
    std::vector<float> note_;  // one arpeggio note, before its echoes
    Noise phases_{0x3C0DE};
    SliceMeter meter_;
};

Slices makeMusicInSlices(Pcm& out) {
    MusicLoop loop;
    for (Slices part = loop.render(out); part.next();) co_yield SliceBreak{};
}

Pcm makeMusic() {
    Pcm pcm;
    for (Slices making = makeMusicInSlices(pcm); making.next();) {
    }
    return pcm;
}

Pcm makeRunMusic1() { return makeRunMusic(1); }
Pcm makeRunMusic2() { return makeRunMusic(2); }
Pcm makeRunMusic3() { return makeRunMusic(3); }

struct ClipMaker {
    const char* name;
    Pcm (*make)();
};
constexpr std::array<ClipMaker, 20> kMakers{{{"click", makeClick},
                                             {"swipe", makeSwipe},
                                             {"engine", makeEngine},
                                             {"thrust", makeThrust},
                                             {"explosion", makeExplosion},
                                             {"finish", makeFinish},
                                             {"fail", makeFail},
                                             {"music", makeMusic},
                                             {"jump", makeJump},
                                             {"switch", makeSwitch},
                                             {"land", makeLand},
                                             {"fall", makeFall},
                                             {"crash", makeCrash},
                                             {"zap", makeZap},
                                             {"celebration", makeCelebration},
                                             {"ambience", makeAmbience},
                                             {"runmusic1", makeRunMusic1},
                                             {"runmusic2", makeRunMusic2},
                                             {"runmusic3", makeRunMusic3},
                                             {"star", makeStar}}};

const ClipMaker* findMaker(std::string_view name) {
    for (const ClipMaker& maker : kMakers)
        if (name == maker.name) return &maker;
    return nullptr;
}

Slices makeInOneSlice(Pcm (*make)(), Pcm& out) {
    out = make();
    co_return;
}

}  // namespace

struct ClipInSlices::Making {
    Pcm pcm;
    Slices slices;
};

ClipInSlices::ClipInSlices(std::string_view name) {
    const ClipMaker* maker = findMaker(name);
    if (!maker) return;
    making_ = std::make_unique<Making>();
    making_->slices =
        maker->make == makeMusic ? makeMusicInSlices(making_->pcm) : makeInOneSlice(maker->make, making_->pcm);
}

ClipInSlices::~ClipInSlices() = default;

bool ClipInSlices::next() { return making_ && making_->slices.next(); }

std::optional<Pcm> ClipInSlices::take() {
    if (!making_) return std::nullopt;
    while (making_->slices.next()) {
    }
    return std::move(making_->pcm);
}

std::optional<Pcm> synthesizeClip(std::string_view name) {
    if (const ClipMaker* maker = findMaker(name)) return maker->make();
    return std::nullopt;
}

namespace {

// Each clip is made once, by the first caller, or in slices (makeSoundClipSlice);
// callers of other clips do not wait for it (the music takes a while; a click must
// not queue behind it).
struct CachedClip {
    std::mutex mutex;
    std::unique_ptr<Pcm> pcm;              // once made
    std::unique_ptr<ClipInSlices> making;  // while made in slices
};

CachedClip* cachedClip(std::string_view name) {
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<CachedClip>, std::less<>> entries;
    if (!findMaker(name)) return nullptr;
    const std::lock_guard lock(mutex);
    auto found = entries.find(name);
    if (found == entries.end()) found = entries.emplace(std::string(name), std::make_unique<CachedClip>()).first;
    return found->second.get();
}

void keepMade(CachedClip& entry) {
    entry.pcm = std::make_unique<Pcm>(*entry.making->take());
    entry.making.reset();
}

}  // namespace

const Pcm* soundClip(std::string_view name) {
    CachedClip* entry = cachedClip(name);
    if (!entry) return nullptr;
    const std::lock_guard lock(entry->mutex);
    if (!entry->pcm) {
        if (!entry->making) entry->making = std::make_unique<ClipInSlices>(name);
        keepMade(*entry);
    }
    return entry->pcm.get();
}

bool makeSoundClipSlice(std::string_view name) {
    CachedClip* entry = cachedClip(name);
    if (!entry) return true;
    const std::lock_guard lock(entry->mutex);
    if (entry->pcm) return true;
    if (!entry->making) entry->making = std::make_unique<ClipInSlices>(name);
    if (entry->making->next()) return false;
    keepMade(*entry);
    return true;
}

std::vector<std::string> soundClipNames() {
    std::vector<std::string> names;
    for (const ClipMaker& maker : kMakers) names.emplace_back(maker.name);
    return names;
}

}  // namespace cf::game
