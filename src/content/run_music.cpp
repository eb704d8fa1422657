// The run's music loops, written note by note into a loop buffer with wrap-around.
#include "content/run_music.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "content/synth_kit.h"

namespace cf::game {

using namespace synth;

namespace {

struct Chord {
    int root;                  // MIDI note of the bass
    std::array<int, 4> tones;  // MIDI notes of the chord, low to high (around 220-660 Hz)
};

struct Style {
    double bpm;
    std::array<Chord, 4> chords;    // two bars each, played twice
    std::array<int, 16> arpeggio;   // indices into the chord's tones, one per sixteenth
    std::array<int, 16> bassSteps;  // per sixteenth: -1 rest, else semitones over the root
    std::array<int, 32> tune;       // the lead over two chords, eighths: -1 rest, else semitones over the key
    int key;                        // MIDI note the tune is written over
    bool fourOnTheFloor;            // a kick on every beat, else on 1 and 3 with a push before 3
    std::uint64_t seed;
};

// Am F C G; D minor Dm Bb F C; E minor Em C D Bm.
constexpr std::array<Style, kRunMusicGroups> kStyles{{
    {118.0,
     {{{45, {57, 60, 64, 67}}, {41, {57, 60, 65, 69}}, {48, {55, 60, 64, 67}}, {43, {55, 59, 62, 67}}}},
     {0, 1, 2, 3, 2, 1, 2, 3, 0, 1, 2, 3, 2, 3, 1, 2},
     {0, -1, 12, -1, 0, -1, 12, 7, 0, -1, 12, -1, 0, 12, 7, -1},
     {12, -1, 15, -1, 19, -1, 17, 15, 14, -1, 12, -1, 10, -1, 12, -1,
      12, -1, 15, -1, 19, -1, 22, -1, 24, -1, 22, 19, 17, -1, 15, -1},
     69,
     false,
     0x5EED01},
    {126.0,
     {{{38, {57, 62, 65, 69}}, {46, {58, 62, 65, 70}}, {41, {57, 60, 65, 69}}, {48, {55, 60, 64, 67}}}},
     {0, 2, 1, 3, 0, 2, 1, 3, 0, 2, 1, 3, 2, 1, 0, 1},
     {0, -1, 0, 12, -1, 0, 12, -1, 0, -1, 0, 12, -1, 7, 10, 12},
     {12, -1, 14, 15, -1, 17, 15, 14, 12, -1, -1, 10, 12, -1, 7,  -1,
      12, -1, 14, 15, -1, 17, 19, -1, 20, 19, 17, -1, 15, 14, 12, -1},
     62,
     true,
     0x5EED02},
    {136.0,
     {{{40, {59, 64, 67, 71}}, {36, {60, 64, 67, 72}}, {38, {57, 62, 66, 69}}, {47, {59, 62, 66, 71}}}},
     {0, 1, 2, 3, 1, 2, 3, 2, 0, 1, 2, 3, 1, 2, 3, 1},
     {0, 0, 12, 0, 0, 12, 0, 7, 0, 0, 12, 0, 7, 0, 12, 10},
     {7, -1, 10, 12, -1, 10, 7,  -1, 5,  7,  -1, 3,  2,  -1, -1, -1,
      7, -1, 10, 12, 14, -1, 15, 14, 12, -1, 10, -1, 12, -1, -1, -1},
     64,
     true,
     0x5EED03},
}};

constexpr int kBars = 16;
// The hats carry the music's air above 4 kHz, which small speakers play well.
constexpr double kHatLevel = 0.6;
constexpr int kSixteenthsPerBar = 16;

class RunMusic {
public:
    explicit RunMusic(const Style& style)
        : style_(style),
          sixteenth_(60.0 / style.bpm / 4.0),
          mix_(framesFor(sixteenth_ * kSixteenthsPerBar * kBars)),
          noise_(style.seed) {}

    Pcm render() {
        for (int bar = 0; bar < kBars; ++bar) {
            const Chord& chord = style_.chords[static_cast<std::size_t>((bar / 2) % 4)];
            const bool secondHalf = bar >= kBars / 2;
            const bool lastBar = bar == kBars - 1;
            for (int s = 0; s < kSixteenthsPerBar; ++s) {
                const double at = sixteenth_ * (bar * kSixteenthsPerBar + s);
                drums(s, at, lastBar);
                const int bassStep = style_.bassSteps[static_cast<std::size_t>(s)];
                if (bassStep >= 0) bass(chord.root + bassStep, at, sixteenth_ * 1.7);
                // The arpeggio thins out in the first four bars so the loop breathes.
                if (bar >= 4 || s % 2 == 0)
                    arpeggio(chord.tones[static_cast<std::size_t>(style_.arpeggio[static_cast<std::size_t>(s)])] + 12,
                             at, s % 4 == 0 ? 0.09 : 0.065);
            }
            if (bar % 2 == 0) pad(chord, sixteenth_ * bar * kSixteenthsPerBar, sixteenth_ * 2 * kSixteenthsPerBar);
            if (secondHalf) tuneBar(bar);
        }
        const std::size_t quiet = quietStart(mix_, 0.01);
        return toPcm(std::move(mix_), -6.0, quiet);
    }

private:
    std::size_t frameAt(double seconds) const { return framesFor(seconds) % mix_.frames(); }

    void drums(int s, double at, bool lastBar) {
        const bool beat = s % 4 == 0;
        const bool kick = style_.fourOnTheFloor ? beat : (s == 0 || s == 8 || s == 6 || (lastBar && s == 14));
        if (kick) addKick(at);
        if (s == 4 || s == 12 || (lastBar && s >= 12)) addSnare(at, lastBar && s > 12 ? 0.5 : 1.0);
        if (s % 2 == 1 || (style_.bpm > 130.0 && s % 2 == 0 && !beat)) addHat(at, s % 4 == 2 ? 1.0 : 0.6);
    }

    // A sine falling from 160 Hz to 50 Hz, with a short knock at 1.2 kHz that small
    // speakers can play.
    void addKick(double at) {
        FastOscillator body;
        Decay fall(0.16), knock(0.008);
        Svf click;
        click.tune(1200.0, 1.2);
        Noise& noise = noise_;
        const Wavetable& sine = sineTable();
        addWrapped(mix_, frameAt(at), framesFor(0.3), 0.0, [&](std::size_t k) {
            const double t = secondsOf(k);
            body.setFrequency(50.0 + 110.0 * std::exp(-t / 0.03));
            const double attack = std::min(1.0, t / 0.002);
            const double release = std::min(1.0, (0.3 - t) / 0.03);
            const double v =
                0.3 * sine(body.advance()) * fall.next() + 0.5 * click.process(noise.next()).band * knock.next();
            return static_cast<float>(v * attack * release);
        });
    }

    // Band-passed noise around 1.8 kHz over a 190 Hz tone: a snare that reads on a phone.
    void addSnare(double at, double level) {
        Svf band;
        band.tune(1800.0, 0.9);
        FastOscillator tone;
        tone.setFrequency(190.0);
        Decay rattle(0.07), ring(0.05);
        Noise& noise = noise_;
        const Wavetable& sine = sineTable();
        addWrapped(mix_, frameAt(at), framesFor(0.22), 0.1, [&](std::size_t k) {
            const double t = secondsOf(k);
            const double attack = std::min(1.0, t / 0.001);
            const double release = std::min(1.0, (0.22 - t) / 0.03);
            const double v =
                0.55 * band.process(noise.next()).band * rattle.next() + 0.18 * sine(tone.advance()) * ring.next();
            return static_cast<float>(level * v * attack * release);
        });
    }

    void addHat(double at, double level) {
        Svf high;
        high.tune(7000.0, 0.8);
        Decay fall(0.05);
        Noise& noise = noise_;
        // The fast style plays twice the hats: each of them softer, the same shimmer in all.
        const double hatLevel = style_.bpm > 130.0 ? 0.7 * kHatLevel : kHatLevel;
        addWrapped(mix_, frameAt(at), framesFor(0.12), -0.3, [&](std::size_t k) {
            const double t = secondsOf(k);
            const double release = std::min(1.0, (0.12 - t) / 0.02);
            return static_cast<float>(hatLevel * level * high.process(noise.next()).high * fall.next() *
                                      std::min(1.0, t / 0.0005) * release);
        });
    }

    // Two saws an octave apart through a low-pass that closes after the attack: a
    // round bass whose upper harmonics carry it on small speakers.
    void bass(int note, double at, double length) {
        Oscillator low, high;
        low.setFrequency(midiHz(note));
        high.setFrequency(midiHz(note + 12) * cents(6.0));
        Svf filter;
        const std::size_t count = framesFor(length);
        addWrapped(mix_, frameAt(at), count, 0.0, [&](std::size_t k) {
            const double t = secondsOf(k);
            if (k % 16 == 0) filter.tune(500.0 + 1500.0 * std::exp(-t / 0.06), 1.3);
            const double attack = std::min(1.0, t / 0.004);
            const double release = smoothEdge(static_cast<double>(count - k) / framesFor(0.025));
            const double x =
                0.4 * sawBlep(low.advance(), low.increment) + 0.6 * sawBlep(high.advance(), high.increment);
            return static_cast<float>(0.3 * attack * release * filter.process(static_cast<float>(x)).low);
        });
    }

    // Soft square-ish plucks an octave over the chord, in the middle, with
    // dotted-eighth echoes bouncing between the sides.
    void arpeggio(int note, double at, double level) {
        static const Wavetable pluck{1.0, 0.0, 0.3, 0.0, 0.12, 0.0, 0.05};
        FastOscillator osc;
        osc.setFrequency(midiHz(note));
        Decay fall(0.12);
        const std::size_t count = framesFor(0.35);
        std::vector<float>& sound = note_;
        sound.assign(count, 0.0f);
        for (std::size_t k = 0; k < count; ++k) {
            const double t = secondsOf(k);
            const double release = smoothEdge(static_cast<double>(count - k) / framesFor(0.04));
            sound[k] =
                static_cast<float>(level * std::min(1.0, t / 0.003) * fall.next() * release * pluck(osc.advance()));
        }
        struct Tap {
            int echoes;
            float left, right;
        };
        constexpr std::array<Tap, 5> kTaps{
            {{0, 1.0f, 1.0f}, {1, 0.35f, 0.0f}, {2, 0.0f, 0.22f}, {3, 0.12f, 0.0f}, {4, 0.0f, 0.08f}}};
        const std::size_t n = mix_.frames();
        for (const Tap& tap : kTaps) {
            const std::size_t first =
                (frameAt(at) + static_cast<std::size_t>(tap.echoes) * framesFor(sixteenth_ * 3.0)) % n;
            for (std::size_t k = 0, i = first; k < count; ++k, i = i + 1 == n ? 0 : i + 1) {
                mix_.left[i] += tap.left * sound[k];
                mix_.right[i] += tap.right * sound[k];
            }
        }
    }

    // Detuned saw pairs under a gentle low-pass, swelling over two bars.
    void pad(const Chord& chord, double at, double length) {
        const std::size_t count = framesFor(length + 0.4);
        const std::size_t held = framesFor(length);
        for (std::size_t v = 0; v < chord.tones.size(); ++v) {
            Oscillator a, b;
            a.setFrequency(midiHz(chord.tones[v]) * cents(-7.0));
            b.setFrequency(midiHz(chord.tones[v]) * cents(7.0));
            a.phase = 0.25 * static_cast<double>(v);
            b.phase = 0.6;
            Svf filter;
            filter.tune(1600.0, 0.7);
            addWrapped(mix_, frameAt(at), count, v % 2 == 0 ? -0.5 : 0.5, [&](std::size_t k) {
                double envelope = smoothEdge(static_cast<double>(k) / framesFor(0.3));
                if (k >= held) envelope *= smoothEdge(1.0 - static_cast<double>(k - held) / framesFor(0.4));
                const double x = sawBlep(a.advance(), a.increment) + sawBlep(b.advance(), b.increment);
                return static_cast<float>(0.028 * envelope * filter.process(static_cast<float>(x)).low);
            });
        }
    }

    // The tune of the second half: eighth notes of a warm lead with a little vibrato.
    void tuneBar(int bar) {
        static const Wavetable lead{1.0, 0.5, 0.33, 0.25, 0.2, 0.16, 0.12, 0.1};
        const int firstEighth = ((bar - kBars / 2) % 4) * 8;  // the tune spans four bars, played twice
        for (int e = 0; e < 8; ++e) {
            const int step = style_.tune[static_cast<std::size_t>((firstEighth + e) % 32)];
            if (step < 0) continue;
            int eighths = 1;  // a note holds through the rests after it, within the bar
            while (e + eighths < 8 && style_.tune[static_cast<std::size_t>((firstEighth + e + eighths) % 32)] < 0)
                ++eighths;
            const double start = sixteenth_ * (bar * kSixteenthsPerBar + 2 * e);
            const double length = sixteenth_ * 2 * eighths * 0.92;
            const std::size_t count = framesFor(length);
            FastOscillator osc;
            const double hz = midiHz(style_.key + step);
            Svf filter;
            filter.tune(2600.0, 0.8);
            addWrapped(mix_, frameAt(start), count, 0.15, [&](std::size_t k) {
                const double t = secondsOf(k);
                osc.setFrequency(hz * cents(12.0 * std::sin(2.0 * kPi * 5.5 * t) * std::min(1.0, t / 0.25)));
                const double envelope = smoothEdge(t / 0.012) *
                                        smoothEdge(static_cast<double>(count - k) / framesFor(0.04)) *
                                        (0.8 + 0.2 * std::exp(-t / 0.15));
                return static_cast<float>(0.11 * envelope * filter.process(lead(osc.advance())).low);
            });
        }
    }

    const Style& style_;
    double sixteenth_;  // seconds
    Buffer mix_;
    std::vector<float> note_;  // one arpeggio note, before its echoes
    Noise noise_;
};

}  // namespace

const char* runMusicClip(int level) {
    static constexpr std::array<const char*, kRunMusicGroups> kNames{"runmusic1", "runmusic2", "runmusic3"};
    const int group = std::clamp((level - 1) / 10, 0, kRunMusicGroups - 1);
    return kNames[static_cast<std::size_t>(group)];
}

Pcm makeRunMusic(int group) {
    const int index = std::clamp(group, 1, kRunMusicGroups) - 1;
    return RunMusic(kStyles[static_cast<std::size_t>(index)]).render();
}

}  // namespace cf::game
