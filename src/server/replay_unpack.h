#pragma once
// A report's recording as it travels (base64 of the zlib-compressed replay file)
// back to a replay: decoded, inflated no further than the board's cap (so a
// decompression bomb costs at most that much memory and is refused), and parsed.
#include <optional>
#include <string>
#include <string_view>

#include "board/protocol.h"
#include "replay/replay_file.h"

namespace cf::server {

struct InflateResult {
    enum class State { Ok, TooLarge, Broken } state = State::Broken;
    std::string bytes;
};
InflateResult inflateCapped(std::string_view compressed, std::size_t cap);

// SHA-256 of a replay file without the wall clock of its frames: the clock moves
// nothing in a run, so a copy with other ticks is still the same recording.
std::string recordingIdentity(std::string_view replayFile);

struct Unpacked {
    std::optional<replay::Replay> replay;
    std::string sha256;      // the recording's identity (recordingIdentity)
    board::Problem problem;  // 400 bad-field, 413 too-large or 422 bad-replay when no replay
};
Unpacked unpackReplay(std::string_view base64, std::size_t cap = board::kMaxReplayBytes);

// The check on the request path, cheaper than a parse: decoded, inflated within the
// cap, and a whole replay file from its first line to its "end" line. A problem
// with status 0 when it passes; the verifier parses it whole.
board::Problem checkSentReplay(std::string_view base64, std::size_t cap = board::kMaxReplayBytes);

}  // namespace cf::server
