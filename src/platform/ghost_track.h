#pragma once
// A run's flight as its ghost replays it: the ship's height, place along the track
// and colour state at every physics step from the run going live. Kept compact as
// bytes: per step the forward move and the height in millimetres and one byte of
// colour, 5 bytes a step (an 86 s level: about 21 KB).
#include <cstdint>
#include <vector>

#include "platform/math.h"

namespace cf {

struct GhostSample {
    float y = 0.0f;  // m, the ship's centre
    float z = 0.0f;
    bool green = true;  // the colour state
    bool operator==(const GhostSample&) const = default;
};

struct GhostTrack {
    float stepSeconds = 0.02f;  // between two samples
    std::vector<GhostSample> samples;

    // The place at `seconds` from the first sample, between the two samples around
    // it; the last one after the end (and `ended` set), the first before it.
    GhostSample at(double seconds, bool* ended = nullptr) const;

    std::vector<std::uint8_t> encode() const;
    // Empty for bytes that are no track (a damaged row reads as no ghost).
    static GhostTrack decode(const std::vector<std::uint8_t>& bytes);
};

}  // namespace cf
