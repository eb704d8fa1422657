#pragma once
// Flying a recording again, headless or in the window as the options say: from the
// progress it started with (in memory only), frame by frame with its frame times,
// clock and input. What `colourflight replay` checks and what the board's verifier
// credits both come from here.
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string_view>

#include "app/options.h"
#include "platform/runtime.h"
#include "replay/replay_file.h"

namespace cf::app {

struct PlayedRecording {
    replay::Result result;   // outcome, points, the log's count and digest, the store after
    std::size_t frames = 0;  // frames played
    int interruptedBy = 0;   // the exit code Ctrl+C or SIGTERM asked for; 0 when none came
};

// Each flight has a session of its own (a fresh start of the game), so recordings
// flown one after another in one process do not see each other. `logWatcher` sees
// each of the game's log lines as it is written, during the frame that writes it,
// with the runtime of the engine that flies it (its game's values readable then).
// Nullopt when the session cannot open (the line saying why is on `err`).
using PlaybackWatcher = std::function<void(std::string_view line, const Runtime& runtime)>;
std::optional<PlayedRecording> playRecording(const replay::Replay& recording, const CommonOptions& options,
                                             std::ostream& err, PlaybackWatcher logWatcher = {});

}  // namespace cf::app
