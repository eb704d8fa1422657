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

namespace {

float peakOf(const Buffer& buffer, std::size_t begin, std::size_t end, float peak) {
    for (std::size_t i = begin; i < end; ++i)
        peak = std::max({peak, std::abs(buffer.left[i]), std::abs(buffer.right[i])});
    return peak;
}

double gainFor(float peak, double peakDb) { return peak > 0.0f ? std::pow(10.0, peakDb / 20.0) * 32767.0 / peak : 0.0; }

// A frame's two 16-bit samples take the four bytes of its left float, read just
// before: the conversion needs no second buffer, which matters for the music
// (a 40 s loop is 14 MB of floats).
void packFrames(Buffer& buffer, double gain, std::size_t begin, std::size_t end) {
    static_assert(sizeof(float) == 2 * sizeof(std::int16_t));
    for (std::size_t i = begin; i < end; ++i) {
        const std::array<std::int16_t, 2> frame{quantize(buffer.left[i] * gain), quantize(buffer.right[i] * gain)};
        std::memcpy(&buffer.left[i], frame.data(), sizeof frame);
    }
}

// The packed frames into a Pcm, from `firstFrame` on and round; empties the buffer.
Pcm unpackFrames(Buffer& buffer, std::size_t firstFrame) {
    const std::size_t n = buffer.frames();
    std::vector<float>().swap(buffer.right);
    Pcm pcm;
    pcm.sampleRate = kRate;
    pcm.channels = 2;
    pcm.samples.resize(n * 2);
    const std::size_t first = n == 0 ? 0 : firstFrame % n;
    const auto* packed = reinterpret_cast<const unsigned char*>(buffer.left.data());
    constexpr std::size_t kFrameBytes = 2 * sizeof(std::int16_t);
    std::memcpy(pcm.samples.data(), packed + first * kFrameBytes, (n - first) * kFrameBytes);
    std::memcpy(pcm.samples.data() + 2 * (n - first), packed, first * kFrameBytes);
    std::vector<float>().swap(buffer.left);
    return pcm;
}

}  // namespace

Pcm toPcm(Buffer&& buffer, double peakDb, std::size_t firstFrame) {
    const std::size_t n = buffer.frames();
    packFrames(buffer, gainFor(peakOf(buffer, 0, n, 0.0f), peakDb), 0, n);
    return unpackFrames(buffer, firstFrame);
}

Slices toPcmInSlices(Buffer&& buffer, double peakDb, std::size_t firstFrame, Pcm& out, SliceMeter& meter) {
    // Runs of frames that fill a slice: the peak pass and the packing each count a frame as a voice's.
    const std::size_t n = buffer.frames(), run = SliceMeter::kSliceWork;
    float peak = 0.0f;
    for (std::size_t begin = 0; begin < n; begin += run) {
        peak = peakOf(buffer, begin, std::min(n, begin + run), peak);
        if (meter.spend(run)) co_yield SliceBreak{};
    }
    const double gain = gainFor(peak, peakDb);
    for (std::size_t begin = 0; begin < n; begin += run) {
        packFrames(buffer, gain, begin, std::min(n, begin + run));
        if (meter.spend(run)) co_yield SliceBreak{};
    }
    out = unpackFrames(buffer, firstFrame);
}

std::pair<float, float> panGains(double pan) {
    // Maps -1..1 to a quarter circle, so the squared gains add up to 1; the centre gives about
    // 0.707 on both sides.
    const double angle = (pan + 1.0) * 0.25 * kPi;
    return {static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle))};
}

}  // namespace cf::game::synth
