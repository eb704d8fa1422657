#pragma once
// The words that name the player's controls: a keyboard's keys ("the C key",
// "Space"), or taps on a touch screen, which has no key to name. One place for
// them, so a screen never names a key the player does not have. The keyboard's
// words are the game's first ones and stay as they are.
#include <string>

#include "platform/platform_profile.h"

namespace cf::game {

// The body of level 1's HOW TO FLY panel.
std::string howToFlyText(ControlProfile controls);
// How a hint says to use a button: "Press" ("Press JUMP ...") or "Tap".
std::string pressWord(ControlProfile controls);

// The offer of a locked level's trial run. On the phone a rewarded video pays for
// it; elsewhere the trial starts at once, and a touch screen says so: no video is
// offered where none plays, and one button flies it (the second, "watch, then
// close", would do the same).
struct TrialOfferWords {
    std::string body;
    std::string watch;          // the button that flies the trial (after the video, where one plays)
    std::string watchAndClose;  // "" when that button is not there
};
TrialOfferWords trialOfferWords(ControlProfile controls, bool videoPlays);

// Whether the settings have a Vsync switch: a touch screen's browser or phone
// waits for its display whatever the game asks.
inline bool hasVsyncSwitch(ControlProfile controls) { return controls == ControlProfile::Keys; }

}  // namespace cf::game
