#pragma once
// Why a run ended, as the end panel, the sounds and the progress bar tell it. The
// first end of a run wins: an obstacle crash that is followed by a fall stays an
// obstacle crash.
#include <cstdint>

namespace cf::game {

enum class RunEndCause : std::uint8_t {
    None,         // the run is still going
    WrongColour,  // landed on a surface of the other colour
    Obstacle,     // touched an obstacle
    Fell,         // dropped below the track
    Finished,     // touched the finish
};

}  // namespace cf::game
