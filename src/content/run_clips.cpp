// The run's action and end sounds, synthesized.
#include "content/run_clips.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <utility>

#include "content/synth_kit.h"

namespace cf::game {

using namespace synth;

// Builds the clip one frame at a time from a gliding sine and band-passed noise under one shared
// envelope, so tone and air swell and die together. The frame loop, like those of the other clips,
// derives every curve from the frame's time, and only the oscillators, the filter and the noise
// carry state from frame to frame.
Pcm makeJump() {
    constexpr double kLength = 0.4;
    Buffer b(framesFor(kLength));
    Noise noise(0x1A4B);
    Svf air;
    Oscillator tone;
    const Wavetable& sine = sineTable();
    for (std::size_t i = 0; i < b.frames(); ++i) {
        const double t = secondsOf(i);
        // Progress through the clip, from 0 to just under 1. The pitch glide runs 1.6 times as
        // fast and is capped: it reaches 990 Hz at x = 0.625, which is 0.25 s, and holds there.
        const double x = t / kLength;
        // The tone glides from 330 Hz up an octave and a fifth; the air sweeps with it.
        tone.setFrequency(330.0 * std::pow(3.0, std::min(1.0, x * 1.6)));
        // The band rises from 700 Hz towards 3500 Hz in steps of 16 frames. Frame 0 satisfies the
        // test, so the filter is tuned before it processes its first sample.
        if (i % 16 == 0) air.tune(700.0 * std::pow(5.0, x), 1.4);
        const double envelope = smoothEdge(t / 0.02) * std::exp(-t / 0.14);
        // The quieter sine sounds an octave up by doubling the phase. Taking away the floor keeps
        // it within one cycle: 0.7 doubles to 1.4 and reads the table at 0.4.
        const double v =
            envelope * (0.5 * sine(tone.advance()) + 0.15 * sine(2.0 * tone.phase - std::floor(2.0 * tone.phase)) +
                        0.9 * air.process(noise.next()).band);
        // The pan moves from -0.2 to 0.2 and crosses the centre halfway, at 0.2 s.
        const auto [gl, gr] = panGains(-0.2 + 0.4 * x);
        b.left[i] = static_cast<float>(v * gl);
        b.right[i] = static_cast<float>(v * gr);
    }
    // At 0.4 s the exponential is still at about 6% of its start (e^-2.86), so the closing 50 ms
    // fade is what keeps the cut from clicking.
    fadeEdges(b, 0.002, 0.05);
    return toPcm(std::move(b), -4.0);
}

// Adds two decaying notes into one stereo buffer, with the same signal on both sides. Each note
// runs to the end of the buffer, so the second sounds over the tail of the first.
Pcm makeSwitch() {
    Buffer b(framesFor(0.2));
    const Wavetable glass{1.0, 0.0, 0.25, 0.0, 0.08};
    // B5 then E6, a fourth up: a change of state that sounds bright, not alarming.
    struct Note {
        double hz, start;
    };
    constexpr std::array<Note, 2> kNotes{{{987.77, 0.0}, {1318.51, 0.055}}};
    for (const Note& note : kNotes) {
        Oscillator osc, shimmer;
        osc.setFrequency(note.hz);
        // A little above the true octave: 1980.5 Hz for the first note, where exactly twice its
        // pitch would be 1975.5 Hz.
        shimmer.setFrequency(note.hz * 2.005);
        const std::size_t first = framesFor(note.start);
        // k counts from the note's own start, so attack and decay begin afresh for each note,
        // while first + k is the place in the buffer and sets the bound.
        for (std::size_t k = 0; first + k < b.frames(); ++k) {
            const double t = secondsOf(k);
            const double v = smoothEdge(t / 0.002) * std::exp(-t / 0.045) *
                             (0.6 * glass(osc.advance()) + 0.15 * glass(shimmer.advance()));
            // Added, not assigned: when the second note enters at 55 ms the first is still at
            // about 29% of its level (e^-1.22).
            b.left[first + k] += static_cast<float>(v);
            b.right[first + k] += static_cast<float>(v);
        }
    }
    fadeEdges(b, 0.001, 0.03);
    return toPcm(std::move(b), -6.0);
}

// Layers three sounds that die at different speeds: a noise tap (25 ms), a low thud (40 ms) and a
// 620 Hz ring (70 ms), so the metal is what remains last. Both channels get the same value.
Pcm makeLand() {
    Buffer b(framesFor(0.25));
    Noise noise(0x1A4D);
    Svf knock;
    knock.tune(900.0, 1.6);
    Oscillator body, ring;
    ring.setFrequency(620.0);
    const Wavetable& sine = sineTable();
    for (std::size_t i = 0; i < b.frames(); ++i) {
        const double t = secondsOf(i);
        // The pitch drops from 300 Hz towards 150 Hz, passing about 205 Hz after 20 ms. It is set
        // before advance() so that each frame steps at its own pitch.
        body.setFrequency(150.0 + 150.0 * std::exp(-t / 0.02));
        const double thud = 0.35 * sine(body.advance()) * std::exp(-t / 0.04);
        const double tap = 2.2 * knock.process(noise.next()).band * std::exp(-t / 0.025);
        const double metal = 0.3 * sine(ring.advance()) * std::exp(-t / 0.07);
        b.left[i] = b.right[i] = static_cast<float>(smoothEdge(t / 0.0015) * (thud + tap + metal));
    }
    fadeEdges(b, 0.001, 0.05);
    return toPcm(std::move(b), -6.0);
}

// Mixes one centred whistle with wind that differs between the sides. The wind filters follow the
// whistle's pitch, so everything sinks together.
Pcm makeFall() {
    constexpr double kLength = 1.8;
    Buffer b(framesFor(kLength));
    Noise shared(0xFA11), own(0xFA12);
    Svf windLeft, windRight;
    Oscillator whistle;
    const Wavetable& sine = sineTable();
    for (std::size_t i = 0; i < b.frames(); ++i) {
        const double t = secondsOf(i);
        const double x = t / kLength;
        // The whistle drops from 1.4 kHz to 180 Hz, wavering, as the ship sinks away.
        const double hz = 180.0 + 1220.0 * std::pow(1.0 - x, 1.7);
        whistle.setFrequency(hz * cents(18.0 * std::sin(2.0 * kPi * 6.0 * t)));
        if (i % 16 == 0) {
            windLeft.tune(hz * 1.5 + 200.0, 2.0);
            windRight.tune(hz * 1.6 + 220.0, 2.0);
        }
        // Three factors: a 50 ms attack, a straight fall to 15% of the level, and a closing edge
        // over the last 0.5 s that takes the rest to silence.
        const double envelope = smoothEdge(t / 0.05) * (1.0 - 0.85 * x) * smoothEdge((kLength - t) / 0.5);
        // Drawn once per frame and used by both channels, while own.next() is drawn anew for each.
        // The sides thus share most of their wind but are not identical, which gives it width.
        const float common = shared.next();
        const double tone = 0.45 * sine(whistle.advance());
        b.left[i] =
            static_cast<float>(envelope * (tone + 0.9 * windLeft.process(0.8f * common + 0.4f * own.next()).band));
        b.right[i] =
            static_cast<float>(envelope * (tone + 0.9 * windRight.process(0.8f * common + 0.4f * own.next()).band));
    }
    fadeEdges(b, 0.002, 0.05);
    return toPcm(std::move(b), -5.0);
}

// Sums a short noise crunch, partly shared between the sides, and five sine partials with their
// own places in the stereo field. The crunch fades within a few tenths of a second and leaves the
// partials ringing.
Pcm makeCrash() {
    constexpr double kLength = 1.0;
    Buffer b(framesFor(kLength));
    Noise shared(0xC4A5), ownLeft(0xC4A6), ownRight(0xC4A7);
    Svf crunchLeft, crunchRight;
    crunchLeft.tune(2200.0, 0.7);
    crunchRight.tune(2500.0, 0.7);
    // Inharmonic partials of struck sheet metal, each decaying at its own rate.
    struct Partial {
        double hz, level, decay, pan;
    };
    constexpr std::array<Partial, 5> kMetal{{{523.0, 0.35, 0.35, -0.4},
                                             {1187.0, 0.3, 0.25, 0.3},
                                             {1712.0, 0.22, 0.18, -0.1},
                                             {2451.0, 0.16, 0.12, 0.5},
                                             {3305.0, 0.1, 0.08, -0.6}}};
    // One oscillator for each entry of kMetal, matched by index; the array takes its size from the
    // table, so adding a partial needs no other change.
    std::array<Oscillator, kMetal.size()> partials{};
    for (std::size_t p = 0; p < kMetal.size(); ++p) partials[p].setFrequency(kMetal[p].hz);
    const Wavetable& sine = sineTable();
    for (std::size_t i = 0; i < b.frames(); ++i) {
        const double t = secondsOf(i);
        const double attack = smoothEdge(t / 0.002);
        // The crunch: bursts of noise that crackle as the hull gives way.
        const double crackle = 0.6 + 0.4 * std::sin(2.0 * kPi * 31.0 * t) * std::sin(2.0 * kPi * 47.0 * t);
        const double burst = attack * std::exp(-t / 0.09) * crackle;
        const float common = shared.next();
        double l = burst * crunchLeft.process(0.7f * common + 0.5f * ownLeft.next()).band;
        double r = burst * crunchRight.process(0.7f * common + 0.5f * ownRight.next()).band;
        for (std::size_t p = 0; p < kMetal.size(); ++p) {
            // High partials die first: after 0.5 s the one at 523 Hz keeps about 24% of its level,
            // the one at 3305 Hz about 0.2%. Each oscillator must advance once per frame, or its
            // pitch would change.
            const double v = attack * kMetal[p].level * std::exp(-t / kMetal[p].decay) * sine(partials[p].advance());
            const auto [gl, gr] = panGains(kMetal[p].pan);
            l += v * gl;
            r += v * gr;
        }
        b.left[i] = static_cast<float>(l);
        b.right[i] = static_cast<float>(r);
    }
    fadeEdges(b, 0.001, 0.15);
    return toPcm(std::move(b), -4.0);
}

// Landing on the other colour: no metal, a short circuit. Two buzzing saws a
// tritone apart slide down together while a crackle chops them: lower, rougher and
// more tonal than the obstacle's crunch, so the two ends are told apart by ear.
Pcm makeZap() {
    constexpr double kLength = 0.8;
    Buffer b(framesFor(kLength));
    Noise crackle(0x2A9);
    Oscillator low, high, wobble;
    Svf tone;
    for (std::size_t i = 0; i < b.frames(); ++i) {
        const double t = secondsOf(i);
        const double x = t / kLength;
        // At the end the factor is 0.5^0.8, about 0.57, so the low saw arrives near 253 Hz; the
        // high one keeps its ratio of the square root of 2 throughout.
        const double hz = 440.0 * std::pow(0.5, 0.8 * x);  // from A4 down most of an octave
        low.setFrequency(hz);
        high.setFrequency(hz * std::sqrt(2.0));
        wobble.setFrequency(23.0);
        if (i % 16 == 0) tone.tune(2400.0 * std::pow(0.35, x), 1.1);
        // The current stutters: a gate that opens and shuts at random, 8 ms at a time.
        if (i % 350 == 0) crackle.next();
        // Swings between 0.1 and 1.0, 23 times a second, so the buzz pulses without falling fully
        // silent.
        const double gate = 0.55 + 0.45 * std::sin(2.0 * kPi * wobble.advance());
        // sawBlep takes the phase step along with the phase, so both frequencies have to be set
        // earlier in the same frame.
        const double buzz =
            0.5 * sawBlep(low.advance(), low.increment) + 0.35 * sawBlep(high.advance(), high.increment);
        // Left out of the gate and the low-pass, so it stays bright. Its own decay and the
        // envelope together shrink it with a time constant of about 51 ms, which confines it to
        // the start.
        const double spark = 0.25 * crackle.next() * std::exp(-t / 0.06);
        const double envelope = smoothEdge(t / 0.003) * std::exp(-t / 0.35);
        const double v = envelope * (gate * tone.process(static_cast<float>(buzz)).low + spark);
        const auto [gl, gr] = panGains(0.15 * std::sin(2.0 * kPi * 3.0 * t));
        b.left[i] = static_cast<float>(v * gl);
        b.right[i] = static_cast<float>(v * gr);
    }
    fadeEdges(b, 0.001, 0.12);
    return toPcm(std::move(b), -4.0);
}

// Writes the brass stabs first, then the bells, all added into one buffer. Both parts trim their
// lengths to the frames left, because addWrapped would carry an overrun round to the start of a
// clip that does not loop.
Pcm makeCelebration() {
    constexpr double kLength = 2.6;
    Buffer b(framesFor(kLength));
    // C major fanfare: G4-C5-E5 pickups, then the chords C, F, G and a held C.
    struct Stab {
        double start, length;
        std::array<int, 3> notes;
    };
    // The last two entries start together and form one six-note chord, a low C-G-C under the high
    // voices. They end at 2.46 s, inside the 2.6 s buffer.
    constexpr std::array<Stab, 6> kStabs{{{0.0, 0.14, {67, 72, 76}},
                                          {0.16, 0.14, {67, 72, 76}},
                                          {0.32, 0.3, {69, 72, 77}},
                                          {0.64, 0.3, {71, 74, 79}},
                                          {0.96, 1.5, {72, 76, 84}},
                                          {0.96, 1.5, {48, 55, 60}}}};
    for (const Stab& stab : kStabs) {
        const std::size_t count = framesFor(stab.length);
        for (std::size_t v = 0; v < stab.notes.size(); ++v) {
            Oscillator a, c;
            // Two saws, 4 cents below and above the note, beat slowly against each other and
            // thicken it.
            a.setFrequency(midiHz(stab.notes[v]) * cents(-4.0));
            c.setFrequency(midiHz(stab.notes[v]) * cents(4.0));
            Svf brass;
            addWrapped(b, framesFor(stab.start), std::min(count, b.frames() - framesFor(stab.start)), -0.4 + 0.4 * v,
                       [&](std::size_t k) {
                           const double t = secondsOf(k);
                           // The brass opens up on the attack and mellows as it holds.
                           if (k % 16 == 0) brass.tune(900.0 + 2600.0 * std::exp(-t / 0.15), 1.0);
                           // The release takes the last 80 ms of the stab, counted back from its
                           // end; a pickup of 0.14 s therefore starts to close after 60 ms.
                           const double envelope =
                               smoothEdge(t / 0.02) * smoothEdge(static_cast<double>(count - k) / framesFor(0.08));
                           const double x = sawBlep(a.advance(), a.increment) + sawBlep(c.advance(), c.increment);
                           return static_cast<float>(0.12 * envelope * brass.process(static_cast<float>(x)).low);
                       });
        }
    }
    // Sparkles: short high bells scattered over the held chord.
    Noise scatter(0xCE1EB);
    const Wavetable& sine = sineTable();
    constexpr std::array<int, 5> kSparkle{84, 88, 91, 96, 100};
    for (int s = 0; s < 14; ++s) {
        const double start = 0.9 + 0.1 * s + 0.04 * scatter.next();
        // Stepping by 3 modulo 5 visits the indices 0, 3, 1, 4, 2 before repeating, so the bells
        // leap about the chord and do not climb it in order.
        const int note = kSparkle[static_cast<std::size_t>(s * 3 % 5)];
        Oscillator bell;
        bell.setFrequency(midiHz(note));
        // The start has to lie inside the buffer: the subtraction is unsigned and would wrap to a
        // huge count. The last bell starts around 2.2 s, before its scatter.
        const std::size_t count = std::min(framesFor(0.35), b.frames() - framesFor(start));
        addWrapped(b, framesFor(start), count, 0.8 * scatter.next(), [&](std::size_t k) {
            const double t = secondsOf(k);
            return static_cast<float>(0.07 * smoothEdge(t / 0.002) * std::exp(-t / 0.08) * sine(bell.advance()) *
                                      smoothEdge(static_cast<double>(count - k) / framesFor(0.02)));
        });
    }
    fadeEdges(b, 0.001, 0.3);
    return toPcm(std::move(b), -4.0);
}

// Unlike the one-shots this has no fadeEdges call, since a fade at the ends would be heard as a
// dip each time the loop comes round.
Pcm makeAmbience() {
    // A slow pad of Am9 and Fmaj7 swelling in turn, with a breath of filtered air.
    // The notes are written with wrap-around and the air is filtered cyclically, so
    // the loop has no seam.
    constexpr double kLoop = 16.0;
    Buffer b(framesFor(kLoop));
    struct Chord {
        double start;
        std::array<int, 4> notes;
    };
    constexpr std::array<Chord, 2> kChords{{{0.0, {57, 64, 67, 71}}, {8.0, {53, 60, 64, 69}}}};
    const Wavetable soft{1.0, 0.2, 0.06, 0.02};
    for (const Chord& chord : kChords) {
        // Chords start 8 s apart but last 10 s, so neighbours overlap by 2 s. The second runs from
        // 8 s to 18 s, and its last 2 s land on the loop's beginning, under the rise of the first.
        const std::size_t count = framesFor(10.0);
        for (std::size_t v = 0; v < chord.notes.size(); ++v) {
            FastOscillator a, c;
            a.setFrequency(midiHz(chord.notes[v]) * cents(-6.0));
            c.setFrequency(midiHz(chord.notes[v]) * cents(6.0));
            c.setPhase(0.37 * static_cast<double>(v));
            addWrapped(b, framesFor(chord.start), count, v % 2 == 0 ? -0.6 : 0.6, [&](std::size_t k) {
                const double x = static_cast<double>(k) / static_cast<double>(count);
                const double envelope = std::sin(kPi * x);  // swells over 10 s, overlapping the next
                return static_cast<float>(0.1 * envelope * envelope * (soft(a.advance()) + soft(c.advance())));
            });
        }
    }
    Noise noise(0xA1B1E);
    std::vector<float> air(b.frames());
    for (float& a : air) a = noise.next();
    Svf band;
    band.tune(1100.0, 1.2);
    filterCyclic(air, [&](std::size_t, float x) { return band.process(x).band; });
    for (std::size_t i = 0; i < b.frames(); ++i) {
        const double t = secondsOf(i);
        // Two whole swells per loop, so the level at 16 s meets the level at 0 s. Changing the
        // final 2.0 to a fraction such as 1.5 would break that join. The gain moves between 0.01
        // and 0.05.
        const auto breath = static_cast<float>(0.05 * (0.6 + 0.4 * std::sin(2.0 * kPi * t / kLoop * 2.0)));
        b.left[i] += breath * air[i];
        // The right side reads the same air 441 frames ahead, which widens it without a second
        // noise track; the modulo brings the last 441 reads back to the start of the loop.
        b.right[i] += breath * air[(i + 441) % air.size()];
    }
    return toPcm(std::move(b), -12.0, quietStart(b, 0.01));
}

}  // namespace cf::game
