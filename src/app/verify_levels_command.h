#pragma once
// `colourflight verify-levels [--headless]`: the pilot plays every level with a
// ship of each colour pair, and once without any input, each run on a fresh store
// in memory (always headless); --levels A-B for some of them. One row per level as it is done, with the level's
// difficulty figures and each run's result; exit 0 only when every level was
// cleared with all three pairs and none was cleared without input.
#include <iosfwd>
#include <optional>
#include <string>

#include "app/options.h"

namespace cf::app {

struct LevelRange {
    int first = 1, last = 30;
};
// "7" or "1-15", within 1..30 and in order; empty for anything else.
std::optional<LevelRange> parseLevelRange(const std::string& text);

int runVerifyLevelsCommand(const LevelRange& range, const CommonOptions& options, std::ostream& out,
                           std::ostream& err);

}  // namespace cf::app
