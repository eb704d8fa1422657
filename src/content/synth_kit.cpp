// The shared pieces of the sound synthesis that are not small enough to inline.
#include "content/synth_kit.h"

#include <cstring>

namespace cf::game::synth {

const Wavetable& sineTable() {
    // Built once, on the first call, and shared after that. The single harmonic of amplitude 1
    // makes it a pure sine.
    static const Wavetable table{1.0};
    return table;
}

void fadeEdges(Buffer& buffer, double inSeconds, double outSeconds) {
    const std::size_t n = buffer.frames();
    // Clamped to the buffer, so on a clip shorter than a fade the two fades overlap and their
    // gains multiply.
    const std::size_t in = std::min(n, framesFor(inSeconds));
    const std::size_t out = std::min(n, framesFor(outSeconds));
    for (std::size_t i = 0; i < in; ++i) {
        // The gain is 0 at i = 0 and 0.5 halfway. With `in` at 0 the loop body never runs, so
        // there is no division by zero.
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

std::size_t quietStart(const Buffer& buffer, double searchSeconds) {
    const std::size_t search = std::min(buffer.frames(), framesFor(searchSeconds));
    std::size_t best = 0;
    float quietest = 1e30f;
    for (std::size_t i = 0; i < search; ++i) {
        const float level = std::abs(buffer.left[i]) + std::abs(buffer.right[i]);
        // Strictly less, so the earliest of equally quiet frames wins; an empty search range
        // returns 0.
        if (level < quietest) {
            quietest = level;
            best = i;
        }
    }
    return best;
}

Pcm toPcm(Buffer&& buffer, double peakDb, std::size_t firstFrame) {
    const std::size_t n = buffer.frames();
    float peak = 0.0f;
    for (std::size_t i = 0; i < n; ++i) peak = std::max({peak, std::abs(buffer.left[i]), std::abs(buffer.right[i])});
    // For -6 dB the peak lands near 0.501 * 32767 = 16422. A silent buffer gets gain 0 instead of
    // a division by zero.
    const double gain = peak > 0.0f ? std::pow(10.0, peakDb / 20.0) * 32767.0 / peak : 0.0;
    // A frame's two 16-bit samples take the four bytes of its left float, read just
    // before: the conversion needs no second buffer, which matters for the music
    // (a 40 s loop is 14 MB of floats).
    static_assert(sizeof(float) == 2 * sizeof(std::int16_t));
    for (std::size_t i = 0; i < n; ++i) {
        const std::array<std::int16_t, 2> frame{quantize(buffer.left[i] * gain), quantize(buffer.right[i] * gain)};
        std::memcpy(&buffer.left[i], frame.data(), sizeof frame);
    }
    // Swapping with an empty vector releases the memory, which clear() need not do, before the PCM
    // samples are allocated.
    std::vector<float>().swap(buffer.right);
    Pcm pcm;
    pcm.sampleRate = kRate;
    pcm.channels = 2;
    pcm.samples.resize(n * 2);
    const std::size_t first = n == 0 ? 0 : firstFrame % n;
    const auto* packed = reinterpret_cast<const unsigned char*>(buffer.left.data());
    constexpr std::size_t kFrameBytes = 2 * sizeof(std::int16_t);
    // A rotation in two copies: with n = 10 and first = 3, frames 3..9 go to the front and frames
    // 0..2 follow from sample 14.
    std::memcpy(pcm.samples.data(), packed + first * kFrameBytes, (n - first) * kFrameBytes);
    std::memcpy(pcm.samples.data() + 2 * (n - first), packed, first * kFrameBytes);
    std::vector<float>().swap(buffer.left);
    return pcm;
}

std::pair<float, float> panGains(double pan) {
    // Maps -1..1 to a quarter circle, so the squared gains add up to 1; the centre gives about
    // 0.707 on both sides.
    const double angle = (pan + 1.0) * 0.25 * kPi;
    return {static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle))};
}

}  // namespace cf::game::synth
