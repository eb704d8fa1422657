#pragma once
// What the ship and the player did since the ship last landed on a surface, kept
// so the game-over card can say what went wrong in this run rather than guess
// from the cause alone. The ship writes it as things happen; it decides nothing.
#include <string>

#include "gameplay/RunEndCause.h"
#include "platform/platform_profile.h"

namespace cf::game {

struct FlightJournal {
    // Since the last landing (a first contact with a surface that was safe):
    bool jumpPressed = false;  // JUMP went down: the key or the button
    bool tookOff = false;      // the ship got an upward kick
    bool letGoRising = false;  // JUMP came up while the ship was still rising from its kick
    int switches = 0;          // colour switches
    // How the run ended, noted with its first end:
    bool sideHit = false;         // a wrong colour met on a block's side, not on its top: it fell short
    bool falling = false;         // the ship was coming down at the end
    float obstacleHeight = 0.0f;  // m, of the bar that was hit

    void landed() {
        jumpPressed = tookOff = letGoRising = false;
        switches = 0;
    }
};

// The situations the game-over card tells apart, from the cause and the journal.
enum class EndSituation {
    None,             // no game over (still flying, or cleared)
    NoJumpAtGap,      // fell: JUMP was not pressed since the last landing
    PressedInAir,     // fell: JUMP came only once the ship had left the block
    LetGoEarly,       // fell or hit a block's side: JUMP was let go while rising
    TookOffTooSoon,   // fell or hit a block's side after a full jump
    NoSwitchLanding,  // wrong colour, landing from a jump without a switch
    NoSwitchRolling,  // wrong colour, rolling onto the next block without a switch
    SwitchedAway,     // wrong colour after switching since the last landing
    NoJumpAtBar,      // obstacle: JUMP was not pressed
    LetGoEarlyAtBar,  // obstacle: JUMP was let go while rising
    CameDownOnBar,    // obstacle: a full jump that came down onto it
    RoseIntoBar,      // obstacle: a full jump that rose into it
};

EndSituation endSituation(RunEndCause cause, const FlightJournal& journal);
// The card's line for a situation; the obstacle's rows name its height. A touch
// screen's lines say "tap" where a keyboard's say "press".
std::string endHint(EndSituation situation, const FlightJournal& journal,
                    ControlProfile controls = ControlProfile::Keys);

}  // namespace cf::game
