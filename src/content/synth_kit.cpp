// The shared pieces of the sound synthesis that are not small enough to inline.
#include "content/synth_kit.h"

namespace cf::game::synth {

const Wavetable& sineTable() {
    static const Wavetable table{1.0};
    return table;
}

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

Pcm toPcm(const Buffer& buffer, double peakDb, std::size_t firstFrame) {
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

std::pair<float, float> panGains(double pan) {
    const double angle = (pan + 1.0) * 0.25 * kPi;
    return {static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle))};
}

}  // namespace cf::game::synth
