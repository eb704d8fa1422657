#pragma once
// `colourflight run --level L [--ship S] [--colour C]`: starts a run straight in the
// Gameplay scene, as the menu would have launched it, and keeps the progress it
// earned in the store. With --headless it is played without input and one line on
// stdout tells how it ended; otherwise it opens the game's window.
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "app/cli_options.h"
#include "app/options.h"
#include "scenes/game_install.h"

namespace cf::app {

using game::RunChoice;

// Reads the given --level, --ship and --colour into `choice`, keeping its values
// for those not given. Returns the first bad value's line, empty when fine.
std::string readRunChoice(const GivenOptions& given, RunChoice& choice);

struct RunChoiceParse {
    RunChoice choice;
    std::string error;  // one line without the program name; empty when fine
};
// `words` are the command words after `command` ("run" or "autoplay"); --level must be given.
RunChoiceParse parseRunChoice(const GivenOptions& given, const std::vector<std::string>& words,
                              std::string_view command);

// Without --frames a run is played until it has ended and this many frames more
// (the end panel's first second), or for at most kMaxRunFrames frames.
inline constexpr long kFramesAfterEnd = 60;
inline constexpr long kMaxRunFrames = 20000;

// Plays the run headless, or in the window without --headless (see WindowSession);
// game and store lines go to `err`. Exit code: 0 done, 1 the recording or the
// progress could not be kept in a file, or no window could open.
// `practice`: the run flies as a practice.
int runRunCommand(const RunChoice& request, const CommonOptions& options, std::ostream& out, std::ostream& err,
                  bool practice = false);

}  // namespace cf::app
