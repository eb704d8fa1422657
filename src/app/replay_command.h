#pragma once
// `colourflight replay FILE [--headless]`: plays a recording back, frame by frame
// with its frame times, clock and input, from the progress it started with (kept
// in memory: a replay never touches the saved progress), and checks that it ends
// as recorded: outcome, points, every stored value and the game's log. One line on
// stdout; exit 0 when it matches, 1 when it does not, 2 for a file that is no replay.
#include <filesystem>
#include <iosfwd>

#include "app/options.h"

namespace cf::app {

int runReplayCommand(const std::filesystem::path& file, const CommonOptions& options, std::ostream& out,
                     std::ostream& err);

}  // namespace cf::app
