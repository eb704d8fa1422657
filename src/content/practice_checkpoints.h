#pragma once
// Where a practice run takes the ship back to after a crash or a fall: the start,
// then a place on a block before each cluster of decisions, about every 8 to 12 s
// of flight, derived from the track alone. World metres.
#include <vector>

#include "content/level_data.h"

namespace cf::game {

struct Checkpoint {
    float z = 0.0f;                                       // the ship's centre
    float top = 0.0f;                                     // top of the block the ship rests on there
    TrackPiece::Built colour = TrackPiece::Built::Green;  // the block's, which the ship takes there
};

inline constexpr float kCheckpointMinSeconds = 8.0f;    // of flight since the checkpoint before
inline constexpr float kCheckpointMaxSeconds = 12.0f;   // aimed at; a longer stretch when no place fits
inline constexpr float kCheckpointQuietSeconds = 0.8f;  // at least, between the nose and the next decision

// In track order; the first is the ship's start (`shipStartZ`), none in the last
// kCheckpointMinSeconds before the finish. `shipNose`: the nose ahead of the centre.
std::vector<Checkpoint> practiceCheckpoints(const LevelData& level, float forwardSpeed, float shipStartZ,
                                            float shipNose);

}  // namespace cf::game
