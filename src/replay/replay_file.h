#pragma once
// A recorded session: what the game started from (build, seed, platform, the
// settings that change play, how it started, the saved progress) and then, frame
// by frame, the frame's real time, the wall clock and the raw input events that
// arrived before it; at the end what came of it (so a playback can tell whether it
// still matches). The text format is described in docs/replay-format.md.
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/input_collector.h"
#include "platform/input.h"
#include "platform/kv_store.h"
#include "platform/platform_profile.h"

namespace cf::replay {

inline constexpr int kFormatVersion = 1;
inline constexpr std::size_t kMaxReplayBytes = 256u << 20;  // a file past this is not a replay of ours

struct StartingPoint {
    std::string build;  // "colourflight 0.1.0 levels 1a2b..." of the recording program
    std::uint64_t seed = 1;
    PlatformProfile platform = PlatformProfile::Desktop;
    std::optional<ControlProfile> controls;  // the words on screen, and so which widgets exist; none: the platform's
    bool developerMode = false;
    float chestWaitMs = 0.0f;  // the settings file's chest wait
    // How the session began: the main menu, or a run of level/ship/colour.
    bool startsInRun = false;
    int level = 1, ship = 0, colour = 0;
    Vec2 screenSize{1280.0f, 720.0f};
    float pixelsPerPoint = 1.0f;     // the input's (platform/input.h)
    std::vector<StoredEntry> store;  // the saved progress before the first frame
};

struct RecordedFrame {
    double realSeconds = 0.0;
    std::int64_t wallTicks = 0;
    std::vector<InputEvent> events;  // arrived before this frame's input snapshot
};

// What the recorded session ended with.
struct Result {
    std::string outcome;             // e.g. "cleared", "wrong-colour"; "" when the session ended before a run did
    std::int32_t points = 0;         // Mainscore at the end
    std::uint64_t logCount = 0;      // game log lines written
    std::uint64_t logDigest = 0;     // FNV-1a of those lines, each followed by '\n'
    std::vector<StoredEntry> store;  // the saved progress after the last frame
};

struct Replay {
    StartingPoint start;
    std::vector<RecordedFrame> frames;
    Result result;
};

void writeReplay(std::ostream& out, const Replay& replay);
// Writes to a temporary file beside `path` and renames it into place, so a
// half-written replay never replaces a good one (engine/store/atomic_file.h).
// Returns "" or one error line.
std::string saveReplay(const std::filesystem::path& path, const Replay& replay);
// Before a recording starts: "" when `path` can take a replay (its folder exists,
// and it is free or a regular file), else one error line. Removes the "<path>.part"
// files a killed recording left.
std::string prepareReplayTarget(const std::filesystem::path& path);

struct ReplayRead {
    std::optional<Replay> replay;
    std::string error;  // "<source>: line N: <problem>"; empty on success
};
ReplayRead parseReplay(std::string_view text, const std::string& sourceName);
// Only a regular file of at most kMaxReplayBytes is read (never a FIFO or device).
// Lines may end in LF or CR LF.
ReplayRead loadReplay(const std::filesystem::path& path);

// The 64-bit FNV-1a hash, continued from `hash`.
std::uint64_t fnv1a(std::string_view bytes, std::uint64_t hash = 0xcbf29ce484222325ull);

// Backslash, tab, newline and carriage return written as \\ \t \n \r, and back.
std::string escapeText(std::string_view text);
std::optional<std::string> unescapeText(std::string_view text);

}  // namespace cf::replay
