// Figures of a recorded mix, as SDL's disk audio driver writes it (44.1 kHz,
// stereo, signed 16-bit, native byte order):
//   SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=mix.raw colourflight autoplay --level 5 ...
//   mix_figures mix.raw [FROM_S TO_S]
// prints, over the whole file or the stretch from FROM_S to TO_S seconds: the RMS
// and the sample peak in dBFS, the samples at full scale (clipping), the share of
// the energy above 4 kHz (Hann-windowed FFTs of 4096 frames, half overlapping), the
// same per second (lowest, median, highest of the seconds that are not silent), and
// the 400 ms window levels (median and loudest, with the loudest one's start).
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

int main(int argc, char** argv) {
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: mix_figures FILE.raw [FROM_S TO_S]\n");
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
