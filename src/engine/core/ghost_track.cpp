/*
 * Samples a recorded track at any time and packs it into bytes and back. The packed form is a
 * 13-byte header, then 5 bytes per sample: the forward move and the height as signed 16-bit
 * millimetres, low byte first, and one byte for green. Both encode and decode start from the first
 * z in the header and add up the same rounded moves, so they arrive at the same positions.
 */
#include "platform/ghost_track.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace cf {

namespace {

constexpr std::uint8_t kVersion = 1;
constexpr std::size_t kHeader = 1 + 4 + 4 + 4;  // version, step (float), first z (float), count
constexpr std::size_t kSampleBytes = 5;

void put16(std::vector<std::uint8_t>& out, std::int16_t value) {
    // Going through unsigned makes the shift bring in zeros instead of copies of the sign bit.
    const auto bits = static_cast<std::uint16_t>(value);
    out.push_back(static_cast<std::uint8_t>(bits & 0xFFu));
    out.push_back(static_cast<std::uint8_t>(bits >> 8));
}
std::int16_t get16(const std::uint8_t* in) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(in[0] | (in[1] << 8)));
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t bits) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
}
std::uint32_t get32(const std::uint8_t* in) {
    return static_cast<std::uint32_t>(in[0]) | static_cast<std::uint32_t>(in[1]) << 8 |
           static_cast<std::uint32_t>(in[2]) << 16 | static_cast<std::uint32_t>(in[3]) << 24;
}
std::uint32_t floatBits(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}
float bitsFloat(std::uint32_t bits) {
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}
std::int16_t millimetres(float metres) {
    // The clamp comes before the narrowing, so 40 m is stored as 32767 (32.767 m) and doesn't wrap
    // to a negative value.
    return static_cast<std::int16_t>(std::clamp(std::lround(metres * 1000.0f), -32767L, 32767L));
}

}  // namespace

GhostSample GhostTrack::at(double seconds, bool* ended) const {
    // With 3 samples 0.5 s apart the track ends at 1.0 s, the time of the last sample.
    if (ended) *ended = samples.empty() || seconds >= stepSeconds * static_cast<double>(samples.size() - 1);
    if (samples.empty()) return {};
    if (seconds <= 0.0) return samples.front();
    const double position = seconds / stepSeconds;
    const auto index = static_cast<std::size_t>(position);
    if (index + 1 >= samples.size()) return samples.back();
    const float t = static_cast<float>(position - static_cast<double>(index));
    const GhostSample& a = samples[index];
    const GhostSample& b = samples[index + 1];
    // The flag can't be blended, so it switches halfway between the two samples.
    return {a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, t < 0.5f ? a.green : b.green};
}

std::vector<std::uint8_t> GhostTrack::encode() const {
    std::vector<std::uint8_t> out;
    out.reserve(kHeader + kSampleBytes * samples.size());
    out.push_back(kVersion);
    put32(out, floatBits(stepSeconds));
    put32(out, floatBits(samples.empty() ? 0.0f : samples.front().z));
    put32(out, static_cast<std::uint32_t>(samples.size()));
    // Each step's forward move from the last one as decoded, so rounding never adds up.
    float z = samples.empty() ? 0.0f : samples.front().z;
    for (const GhostSample& s : samples) {
        // Moves of 0.4 mm show why z follows the decoded value: the first rounds to 0, the next is
        // measured as 0.8 mm and stored as 1.
        const std::int16_t dz = millimetres(s.z - z);
        z += static_cast<float>(dz) / 1000.0f;
        put16(out, dz);
        put16(out, millimetres(s.y));
        out.push_back(s.green ? 1 : 0);
    }
    return out;
}

GhostTrack GhostTrack::decode(const std::vector<std::uint8_t>& bytes) {
    GhostTrack track;
    if (bytes.size() < kHeader || bytes[0] != kVersion) return track;
    const float step = bitsFloat(get32(&bytes[1]));
    float z = bitsFloat(get32(&bytes[5]));
    const std::uint32_t count = get32(&bytes[9]);
    // Written as a negation so that a NaN step is refused too. The size must match exactly: two
    // samples take 13 + 10 = 23 bytes.
    if (!(step > 0.0f) || !std::isfinite(z) || bytes.size() != kHeader + kSampleBytes * count) return track;
    track.stepSeconds = step;
    track.samples.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* in = &bytes[kHeader + kSampleBytes * i];
        z += static_cast<float>(get16(in)) / 1000.0f;
        track.samples.push_back({static_cast<float>(get16(in + 2)) / 1000.0f, z, in[4] != 0});
    }
    return track;
}

}  // namespace cf
