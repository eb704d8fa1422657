// Figures of a recorded mix, as SDL's disk audio driver writes it (44.1 kHz,
// stereo, signed 16-bit, native byte order):
//   SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=mix.raw colourflight autoplay --level 5 ...
//   mix_figures mix.raw [FROM_S TO_S]
//   mix_figures mix.raw --pitch LOW_HZ HIGH_HZ [FROM_S TO_S]
// prints, over the whole file or the stretch from FROM_S to TO_S seconds: the RMS
// and the sample peak in dBFS, the samples at full scale (clipping), the share of
// the energy above 4 kHz (Hann-windowed FFTs of 4096 frames, half overlapping), the
// same per second (lowest, median, highest of the seconds that are not silent), and
// the 400 ms window levels (median and loudest, with the loudest one's start).
// With --pitch: every 0.1 s (8192-frame windows), the fundamental between LOW_HZ
// and HIGH_HZ whose first 16 harmonics carry the most energy (the engine's hum is
// a stack of harmonics of 110 Hz as made: record with the music at 0 and
// `--pitch 75 160` follows its pitch), one "pitch T_S HZ" row each, then the
// lowest, 10th percentile, median, 90th percentile and highest.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "sdl/wave_checks.h"

namespace {

double db(double meanSquare) { return 10.0 * std::log10(std::max(meanSquare, 1e-12)); }

double meanSquare(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i) sum += (s[i] / 32768.0) * (s[i] / 32768.0);
    return to > from ? sum / static_cast<double>(to - from) : 0.0;
}

double highShare(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
    cf::game::Pcm pcm;
    pcm.samples.assign(s.begin() + static_cast<std::ptrdiff_t>(from), s.begin() + static_cast<std::ptrdiff_t>(to));
    return 1.0 - cf::test::bandShare(pcm, 0.0, 4000.0);
}

double median(std::vector<double> v) {
    if (v.empty()) return NAN;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

double percentile(std::vector<double> v, double share) {
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(share * static_cast<double>(v.size() - 1))];
}

// The fundamental in [lowHz, highHz] (steps of 0.25 Hz) whose first 16 harmonics,
// each read from its nearest bin, sum to the most energy.
double combHz(const cf::game::Pcm& pcm, std::size_t start, double lowHz, double highHz) {
    constexpr std::size_t kWindow = 8192;
    const std::vector<double> energy = cf::test::spectrum(pcm, start, kWindow);
    const double binHz = 44100.0 / kWindow;
    double best = lowHz, bestSum = -1.0;
    for (double f = lowHz; f <= highHz; f += 0.25) {
        double sum = 0.0;
        for (int h = 1; h <= 16; ++h) {
            const auto k = static_cast<std::size_t>(std::lround(h * f / binHz));
            if (k < energy.size()) sum += std::sqrt(energy[k]);
        }
        if (sum > bestSum) {
            bestSum = sum;
            best = f;
        }
    }
    return best;
}

int pitchTrack(const std::vector<std::int16_t>& s, double from, double lowHz, double highHz) {
    cf::game::Pcm pcm;
    pcm.samples = s;
    constexpr std::size_t kStep = 4410;  // 0.1 s
    std::vector<double> track;
    for (std::size_t at = 0; at + 8192 <= s.size() / 2; at += kStep) {
        const double hz = combHz(pcm, at, lowHz, highHz);
        track.push_back(hz);
        std::printf("pitch %.2f %.2f\n", from + static_cast<double>(at + 4096) / 44100.0, hz);
    }
    if (track.empty()) {
        std::fprintf(stderr, "mix_figures: too short for a pitch track\n");
        return 2;
    }
    std::printf(
        "pitch %.0f-%.0f Hz over %zu windows: lowest %.1f, 10th %.1f, median %.1f, 90th %.1f, highest %.1f Hz\n", lowHz,
        highHz, track.size(), percentile(track, 0.0), percentile(track, 0.1), percentile(track, 0.5),
        percentile(track, 0.9), percentile(track, 1.0));
    return 0;
}

int main(int argc, char** argv) {
    double lowHz = 0.0, highHz = 0.0;
    if (argc >= 5 && std::string(argv[2]) == "--pitch") {
        lowHz = std::atof(argv[3]);
        highHz = std::atof(argv[4]);
        for (int i = 2; i + 3 < argc; ++i) argv[i] = argv[i + 3];
        argc -= 3;
        if (!(lowHz > 0.0 && highHz > lowHz && highHz < 22050.0)) {
            std::fprintf(stderr, "mix_figures: --pitch needs 0 < LOW_HZ < HIGH_HZ < 22050\n");
            return 2;
        }
    }
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: mix_figures FILE.raw [--pitch LOW_HZ HIGH_HZ] [FROM_S TO_S]\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "mix_figures: cannot read %s\n", argv[1]);
        return 2;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::int16_t> all(bytes.size() / 2);
    std::copy_n(bytes.data(), all.size() * 2, reinterpret_cast<char*>(all.data()));
    constexpr std::size_t kRate = 44100;
    const std::size_t frames = all.size() / 2;
    std::size_t from = 0, to = frames;
    if (argc == 4) {
        from = std::min(frames, static_cast<std::size_t>(std::atof(argv[2]) * kRate));
        to = std::min(frames, static_cast<std::size_t>(std::atof(argv[3]) * kRate));
    }
    if (to <= from) {
        std::fprintf(stderr, "mix_figures: nothing between %s s and %s s\n", argv[2], argv[3]);
        return 2;
    }
    const std::vector<std::int16_t> s(all.begin() + static_cast<std::ptrdiff_t>(2 * from),
                                      all.begin() + static_cast<std::ptrdiff_t>(2 * to));
    if (highHz > 0.0) return pitchTrack(s, static_cast<double>(from) / kRate, lowHz, highHz);
    int peak = 0;
    std::size_t clipped = 0;
    for (std::int16_t v : s) {
        peak = std::max(peak, std::abs(static_cast<int>(v)));
        clipped += (v == 32767 || v == -32768) ? 1 : 0;
    }
    std::vector<double> perSecond;
    for (std::size_t i = 0; i + 2 * kRate <= s.size(); i += 2 * kRate)
        if (db(meanSquare(s, i, i + 2 * kRate)) > -60.0) perSecond.push_back(100.0 * highShare(s, i, i + 2 * kRate));
    std::vector<double> windows;
    constexpr std::size_t kWindow = 2 * kRate * 4 / 10;
    double loudest = -200.0, loudestAt = 0.0;
    for (std::size_t i = 0; i + kWindow <= s.size(); i += kWindow) {
        const double level = db(meanSquare(s, i, i + kWindow));
        windows.push_back(level);
        if (level > loudest) {
            loudest = level;
            loudestAt = static_cast<double>(from + i / 2) / kRate;
        }
    }
    std::printf("%.2f s from %.2f s: RMS %.1f dBFS, peak %.1f dBFS, %zu samples at full scale, above 4 kHz %.2f %%",
                static_cast<double>(to - from) / kRate, static_cast<double>(from) / kRate,
                db(meanSquare(s, 0, s.size())), 20.0 * std::log10(std::max(peak, 1) / 32768.0), clipped,
                100.0 * highShare(s, 0, s.size()));
    if (!perSecond.empty())
        std::printf(" (per second %.2f / %.2f / %.2f %%)", *std::min_element(perSecond.begin(), perSecond.end()),
                    median(perSecond), *std::max_element(perSecond.begin(), perSecond.end()));
    std::printf("; 400 ms levels: median %.1f dBFS, loudest %.1f dBFS at %.1f s\n", median(windows), loudest,
                loudestAt);
    return 0;
}
