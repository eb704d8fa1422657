#pragma once
// `colourflight autoplay --level L [--ship S] [--colour C] [--unlock-all]`: the
// built-in pilot starts at the start screen, walks the menu to the ship, colour
// and level, plays the run and stops on the end panel. One line on stdout:
//   level 12, ship 0, colour 0: cleared in 71.40 s, 240 points earned
// (outcome cleared, wrong-colour, obstacle, fell, or "not played: <why>"). Exit 0
// when cleared, 1 otherwise. In the window a person can watch it (a demo). With
// --practice the run is a practice, and the line ends with how often the ship was
// taken back to a checkpoint ("..., 0 points earned, practice: 2 restarts").
#include <iosfwd>
#include <string>

#include "app/options.h"
#include "app/run_command.h"

namespace cf {
class Engine;
}
namespace cf::game {
class commonfunction;
}

namespace cf::app {

struct AutoplayRequest {
    RunChoice run;
    bool unlockAll = false;  // every lock that reads "yes" is opened first
    bool practice = false;   // the pilot switches the grid's practice on: the level flies as a practice
};

int runAutoplayCommand(const AutoplayRequest& request, const CommonOptions& options, std::ostream& out,
                       std::ostream& err);

// Opens every level and ship through the game's own store operations (those of
// `common`, the session's): the lock
// maps are seeded where the store has none, then each "yes" becomes "no"; "clear"
// and every other value stay.
void unlockAll(game::commonfunction& common);

}  // namespace cf::app
