#pragma once
// `colourflight verify-levels [--headless]`: the pilot plays every level with a
// ship of each colour pair, and once without any input, each run on a fresh store
// in memory (always headless). One row per level as it is done, with the level's
// difficulty figures and each run's result; exit 0 only when every level was
// cleared with all three pairs and none was cleared without input.
#include <iosfwd>

#include "app/options.h"

namespace cf::app {

int runVerifyLevelsCommand(const CommonOptions& options, std::ostream& out, std::ostream& err);

}  // namespace cf::app
