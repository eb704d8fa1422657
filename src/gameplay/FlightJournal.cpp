// From what happened in the run to the game-over card's hint.
#include "gameplay/FlightJournal.h"

#include <cmath>
#include <cstdio>

#include "content/control_words.h"

namespace cf::game {

namespace {

// The tests follow the order in which a jump happens, so the first step that is missing names the
// mistake: no press, then no kick, then a release while rising. With jumpPressed true and tookOff
// false the answer is PressedInAir, whatever letGoRising holds. Swapping the tests would blame a
// later step for an earlier miss.
EndSituation missedGap(const FlightJournal& j) {
    if (!j.jumpPressed) return EndSituation::NoJumpAtGap;
    if (!j.tookOff) return EndSituation::PressedInAir;
    if (j.letGoRising) return EndSituation::LetGoEarly;
    return EndSituation::TookOffTooSoon;
}

}  // namespace

EndSituation endSituation(RunEndCause cause, const FlightJournal& j) {
    switch (cause) {
        case RunEndCause::Fell:
            return missedGap(j);
        case RunEndCause::WrongColour:
            // A side hit is reported as a wrong colour but is really a short jump, so it has to be
            // sorted out before the switch count is looked at. With sideHit true and switches at 2
            // the answer still comes from missedGap.
            if (j.sideHit) return missedGap(j);
            if (j.switches > 0) return EndSituation::SwitchedAway;
            return j.tookOff ? EndSituation::NoSwitchLanding : EndSituation::NoSwitchRolling;
        case RunEndCause::Obstacle:
            if (!j.tookOff) return EndSituation::NoJumpAtBar;
            if (j.letGoRising) return EndSituation::LetGoEarlyAtBar;
            return j.falling ? EndSituation::CameDownOnBar : EndSituation::RoseIntoBar;
        case RunEndCause::Finished:
        case RunEndCause::None:
            break;
    }
    return EndSituation::None;
}

std::string endHint(EndSituation situation, const FlightJournal& j, ControlProfile controls) {
    char height[32];
    // Two significant digits with trailing zeros dropped: 1.0 gives "1 m" and 0.75 gives "0.75 m".
    // The text is built for each situation, though only the bar lines use it.
    std::snprintf(height, sizeof height, "%.2g m", static_cast<double>(j.obstacleHeight));
    const std::string bar = std::string("the ") + height + " bar";
    switch (situation) {
        case EndSituation::NoJumpAtGap:
            return pressWord(controls) + " JUMP before the gap to fly over it.";
        case EndSituation::PressedInAir:
            return "Jump before the edge: off the block the ship cannot take off.";
        case EndSituation::LetGoEarly:
            return "Hold JUMP longer to clear the gap.";
        case EndSituation::TookOffTooSoon:
            return "Jump closer to the edge: you took off too soon.";
        case EndSituation::NoSwitchLanding:
            return "Switch colour in the air, before you land on the block.";
        case EndSituation::NoSwitchRolling:
            return "Switch colour before you reach the next block.";
        case EndSituation::SwitchedAway:
            return controls == ControlProfile::Touch
                       ? "You switched away from the block's colour: one tap per change."
                       : "You switched away from the block's colour: one press per change.";
        case EndSituation::NoJumpAtBar:
            return pressWord(controls) + " JUMP to hop over " + bar + ".";
        case EndSituation::LetGoEarlyAtBar:
            return "Hold JUMP longer to clear " + bar + ".";
        case EndSituation::CameDownOnBar:
            return "Jump later: you came down on " + bar + ".";
        case EndSituation::RoseIntoBar:
            return "Jump sooner: you rose into " + bar + ".";
        case EndSituation::None:
            break;
    }
    // None ends up here, so a run that is still going or was cleared gets an empty hint.
    return "";
}

}  // namespace cf::game
