#pragma once
// `colourflight verify-levels [--headless]`: the pilot plays every level with a
// ship of each colour pair, and once without any input, each run on a fresh store
// in memory (always headless); --levels A-B for some of them. One row per level as it is done, with the level's
// difficulty figures and each run's result; exit 0 only when every level was
// cleared with all three pairs and none was cleared without input.
// Each row also has the level's pacing from its track (content/level_figures.h):
// `first action s` from going live to the first jump or switch it needs, and
// `longest idle s`, the longest stretch with none.
//
// With --novice [--attempts N] [--seed S] it instead flies each level N times
// (default 20) with the novice (pilot/novice_pilot.h) and prints each level's clear
// rate and how the other attempts ended; the same seed flies the same attempts.
// Each attempt flies twice, going for the stars and leaving them: `no stars` is
// the clear rate of the second; `star kept` how often the first kept each star
// (a clearing run), `star taken` how often it flew through it (any run). Each
// attempt also flies a practice to its finish (restarted at the last checkpoint
// after every crash): `practice` is the clear rate of the level's hardest stretch
// from one checkpoint to the next (the last to the finish) over all those tries,
// `at` where that stretch begins (share of the track), `restarts` a practice's mean.
// Exit 0 once every level was flown.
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

struct VerifyLevelsRequest {
    LevelRange range;
    bool novice = false;
    int attempts = 20;  // per level, with the novice; at least 1
};
inline constexpr int kMaxNoviceAttempts = 10000;

int runVerifyLevelsCommand(const VerifyLevelsRequest& request, const CommonOptions& options, std::ostream& out,
                           std::ostream& err);

}  // namespace cf::app
