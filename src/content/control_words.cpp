/*
 * Returns fixed player-facing wording chosen by the control profile and, for a trial offer, by
 * whether a video plays; no state is kept between calls.
 */
#include "content/control_words.h"

namespace cf::game {

std::string howToFlyText(ControlProfile controls) {
    if (controls == ControlProfile::Touch)
        return "Land only on blocks of your ship's colour.\n"
               "Tap COLOUR to switch between your two colours.\n"
               "Hold JUMP to clear gaps and obstacles.";
    return "Land only on blocks of your ship's colour.\n"
           "COLOUR (or the C key) switches between your two colours.\n"
           "Hold JUMP (or Space) to clear gaps and obstacles.";
}

std::string pressWord(ControlProfile controls) { return controls == ControlProfile::Touch ? "Tap" : "Press"; }

TrialOfferWords trialOfferWords(ControlProfile controls, bool videoPlays) {
    // Both conditions must hold: touch with a video, and keys with or without one, get the video
    // wording below.
    if (controls == ControlProfile::Touch && !videoPlays) return {"Fly this locked level once, as a trial.", "Fly", ""};
    return {"Watch a video to fly this locked level once.", "Watch", "Watch, exit"};
}

}  // namespace cf::game
