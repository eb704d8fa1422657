#pragma once
// Checks on 16-bit waves for the sound tests: clicks (a sample-to-sample jump out
// of line with the wave around it), the share of energy in a band and the
// frequency of a band's strongest line.
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <optional>
#include <vector>

#include "content/sound_library.h"

namespace cf::test {

constexpr double kFullScale = 32767.0;

// Samples of one channel of an interleaved clip.
inline std::vector<int> channelOf(const game::Pcm& pcm, int channel) {
    std::vector<int> out;
    for (std::size_t i = static_cast<std::size_t>(channel); i < pcm.samples.size();
         i += static_cast<std::size_t>(pcm.channels))
        out.push_back(pcm.samples[i]);
    return out;
}

// For each step i of a loop, the largest of the `window` steps before it (cyclic).
inline std::vector<int> largestStepBefore(const std::vector<int>& steps, std::size_t window) {
    const std::size_t n = steps.size();
    const auto extended = [&](std::size_t k) { return steps[(k + n - window) % n]; };
    std::vector<int> largest(n);
    std::deque<std::size_t> candidates;  // indices whose steps fall from front to back
    for (std::size_t k = 0; k < n + window; ++k) {
        if (k >= window) {
            while (candidates.front() < k - window) candidates.pop_front();
            largest[k - window] = extended(candidates.front());
        }
        while (!candidates.empty() && extended(candidates.back()) <= extended(k)) candidates.pop_back();
        candidates.push_back(k);
    }
    return largest;
}

// The first frame of a loop after which the wave jumps: a step 2.5 times larger
// than any of the 64 on either side, leaving out the two next to it so that the
// two steps of a one-sample spike do not excuse each other (and above a floor, so
// near-silence does not count). Filtered noise never does this; a seam does.
inline std::optional<std::size_t> findJump(const std::vector<int>& loop) {
    constexpr std::size_t kWindow = 64;
    const std::size_t n = loop.size();
    std::vector<int> steps(n);
    for (std::size_t i = 0; i < n; ++i) steps[i] = std::abs(loop[(i + 1) % n] - loop[i]);
    const std::vector<int> before = largestStepBefore(steps, kWindow);
    std::vector<int> after = largestStepBefore(std::vector<int>(steps.rbegin(), steps.rend()), kWindow);
    std::reverse(after.begin(), after.end());
    for (std::size_t i = 0; i < n; ++i) {
        const int around = std::max(before[(i + n - 2) % n], after[(i + 2) % n]);
        const double allowed = std::max(2.5 * around, 0.002 * kFullScale);
        if (steps[i] > allowed) return i;
    }
    return std::nullopt;
}

// In-place radix-2 FFT of a power-of-two length.
inline void fft(std::vector<std::complex<double>>& bins) {
    const std::size_t n = bins.size();
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(bins[i], bins[j]);
    }
    for (std::size_t length = 2; length <= n; length <<= 1) {
        const std::complex<double> turn = std::polar(1.0, -2.0 * M_PI / static_cast<double>(length));
        for (std::size_t i = 0; i < n; i += length) {
            std::complex<double> w = 1.0;
            for (std::size_t k = 0; k < length / 2; ++k, w *= turn) {
                const std::complex<double> a = bins[i + k], b = bins[i + k + length / 2] * w;
                bins[i + k] = a + b;
                bins[i + k + length / 2] = a - b;
            }
        }
    }
}

// The energy spectrum of `kWindow` frames of an interleaved clip from `start`
// (both channels summed, Hann-windowed, zero past the end): bin k is k *
// sampleRate / kWindow Hz.
inline std::vector<double> spectrum(const game::Pcm& pcm, std::size_t start, std::size_t window) {
    const std::size_t frames = pcm.samples.size() / static_cast<std::size_t>(pcm.channels);
    std::vector<std::complex<double>> bins(window);
    for (std::size_t i = 0; i < window; ++i) {
        const std::size_t at = start + i;
        double v = 0.0;
        if (at < frames)
            for (int c = 0; c < pcm.channels; ++c)
                v += pcm.samples[at * static_cast<std::size_t>(pcm.channels) + static_cast<std::size_t>(c)];
        bins[i] = (0.5 - 0.5 * std::cos(2.0 * M_PI * static_cast<double>(i) / static_cast<double>(window))) * v;
    }
    fft(bins);
    std::vector<double> energy(window / 2);
    for (std::size_t k = 0; k < window / 2; ++k) energy[k] = std::norm(bins[k]);
    return energy;
}

// The frequency of the strongest line between `lowHz` and `highHz` in the 8192
// frames of a clip from `start`, between bins by a parabola through the log
// energies of the peak and its neighbours (a few hertz exact for a steady tone).
inline double peakHz(const game::Pcm& pcm, std::size_t start, double lowHz, double highHz) {
    constexpr std::size_t kWindow = 8192;
    const std::vector<double> energy = spectrum(pcm, start, kWindow);
    const double binHz = static_cast<double>(pcm.sampleRate) / kWindow;
    std::size_t best = 0;
    for (std::size_t k = 1; k + 1 < energy.size(); ++k) {
        const double hz = static_cast<double>(k) * binHz;
        if (hz >= lowHz && hz < highHz && (best == 0 || energy[k] > energy[best])) best = k;
    }
    if (best == 0) return 0.0;
    const double a = std::log(energy[best - 1] + 1e-9), b = std::log(energy[best] + 1e-9),
                 c = std::log(energy[best + 1] + 1e-9);
    const double denominator = a - 2.0 * b + c;
    const double offset = denominator != 0.0 ? 0.5 * (a - c) / denominator : 0.0;
    return (static_cast<double>(best) + offset) * binHz;
}

// The share of a clip's energy (both channels summed) between `lowHz` and
// `highHz`, from Hann-windowed spectra of 4096 frames, half overlapping; a clip
// shorter than one window is zero-padded.
inline double bandShare(const game::Pcm& pcm, double lowHz, double highHz) {
    constexpr std::size_t kWindow = 4096;
    const std::size_t frames = pcm.samples.size() / static_cast<std::size_t>(pcm.channels);
    double inside = 0.0, total = 0.0;
    std::vector<std::complex<double>> bins(kWindow);
    for (std::size_t start = 0; start == 0 || start + kWindow <= frames; start += kWindow / 2) {
        for (std::size_t i = 0; i < kWindow; ++i) {
            const std::size_t at = start + i;
            double v = 0.0;
            if (at < frames)
                for (int c = 0; c < pcm.channels; ++c)
                    v += pcm.samples[at * static_cast<std::size_t>(pcm.channels) + static_cast<std::size_t>(c)];
            const double hann =
                frames >= kWindow ? 0.5 - 0.5 * std::cos(2.0 * M_PI * static_cast<double>(i) / kWindow) : 1.0;
            bins[i] = hann * v;
        }
        fft(bins);
        for (std::size_t k = 1; k < kWindow / 2; ++k) {
            const double hz = static_cast<double>(k) * pcm.sampleRate / kWindow;
            const double energy = std::norm(bins[k]);
            total += energy;
            if (hz >= lowHz && hz < highHz) inside += energy;
        }
        if (frames < kWindow) break;
    }
    return total > 0.0 ? inside / total : 0.0;
}

}  // namespace cf::test
