// The run's end from its log lines.
#include "app/run_watch.h"

namespace cf::app {

namespace {

struct EndLine {
    std::string_view prefix;
    RunEnd end;
};

// The ship writes one of these as a run ends (and as a trial run ends, too).
constexpr EndLine kEndLines[] = {
    {"2(in -2position)", RunEnd::Fell},
    {"3(in color not same)", RunEnd::WrongColour},
    {"4(in destroyship)", RunEnd::Obstacle},
    {"5(in finish)", RunEnd::Cleared},
};

}  // namespace

const char* runEndWord(RunEnd end) {
    switch (end) {
        case RunEnd::Cleared:
            return "cleared";
        case RunEnd::WrongColour:
            return "wrong-colour";
        case RunEnd::Obstacle:
            return "obstacle";
        case RunEnd::Fell:
            return "fell";
        case RunEnd::None:
            break;
    }
    return "";
}

void RunWatch::see(std::string_view line, double gameTime) {
    if (end_ != RunEnd::None) return;
    for (const EndLine& known : kEndLines) {
        if (line.starts_with(known.prefix)) {
            end_ = known.end;
            endTime_ = gameTime;
            return;
        }
    }
}

}  // namespace cf::app
