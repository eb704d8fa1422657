#pragma once
// A way of flying a run: each frame it is shown the track and the ship as they are
// on screen and answers with the keys to hold and press. The pilot turns the answer
// into input; a flyer never touches the game.
#include "pilot/track_view.h"

namespace cf::pilot {

struct Controls {
    bool jumpHeld = false;
    bool switchColour = false;  // a press this frame
};

class RunFlyer {
public:
    virtual ~RunFlyer() = default;
    // One decision per frame; `frameSeconds` is the game time of the last frame.
    virtual Controls decide(const TrackView& track, const ShipView& ship, float frameSeconds) = 0;
};

}  // namespace cf::pilot
