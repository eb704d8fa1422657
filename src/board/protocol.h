#pragma once
// The board's protocol, version 1, as C++ values: the bodies both sides send, how
// they are read (every field checked, one error code and line when one is wrong),
// and the limits both sides keep. docs/board-protocol.md is the prose form.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cf::board {

inline constexpr std::size_t kMaxBodyBytes = 512u * 1024u;           // a request body past this: 413
inline constexpr std::size_t kMaxReplayBytes = 16u * 1024u * 1024u;  // a replay inflating past this: 413
inline constexpr std::int64_t kClockSkewSeconds = 120;               // a signed time further off: stale
inline constexpr std::int64_t kNonceWindowSeconds = 300;             // a nonce seen within this: replayed
inline constexpr int kLevels = 30, kShips = 13, kColours = 6;
inline constexpr int kMinChestPoints = 100, kMaxChestPoints = 299;

// What went wrong with a request, as the error body says it.
struct Problem {
    int status = 400;
    std::string code;     // "bad-json", "bad-field", ...
    std::string message;  // one line
};
std::string errorBody(const Problem& problem);

struct SignIn {
    std::string name;
};

// One run, as the game reports it: what it claims, and the proof.
struct RunReport {
    std::string id;  // report id (32 hex)
    int level = 1;   // 1..30
    int ship = 0;    // 0..12
    int colour = 0;  // 0..5
    std::int64_t points = 0;
    std::string outcome;  // cleared | wrong-colour | obstacle | fell
    std::string replay;   // base64 of the zlib-compressed replay file, as sent
};

struct ChestReport {
    std::string id;
    int points = 0;  // 100..299
};

// Reads a body; the value, or the problem (400 bad-json / bad-field, 422 bad-name).
template <typename T>
struct Parsed {
    std::optional<T> value;
    Problem problem;
};
Parsed<SignIn> parseSignIn(std::string_view body);
Parsed<RunReport> parseRunReport(std::string_view body);
Parsed<ChestReport> parseChestReport(std::string_view body);
std::string toJson(const SignIn& value);
std::string toJson(const RunReport& value);
std::string toJson(const ChestReport& value);

bool isOutcomeWord(std::string_view word);

// Where a report stands.
struct ReportStatus {
    std::string id;
    std::string status;  // queued | credited | refused
    std::int64_t points = 0;
    std::string reason;  // a refusal's reason, "" otherwise
};
std::string toJson(const ReportStatus& value);
std::optional<ReportStatus> parseReportStatus(std::string_view body);

struct BoardEntry {
    std::int64_t rank = 0;
    std::string player, name;
    std::int64_t score = 0;
};
struct BoardPage {
    std::string board;                 // alltime | weekly
    std::string period;                // "all" or "2027-W01"
    std::optional<std::int64_t> rank;  // around a player: theirs (null when not on the board)
    bool withRank = false;             // whether the page carries "rank" at all
    std::vector<BoardEntry> entries;
};
std::string toJson(const BoardPage& value);
std::optional<BoardPage> parseBoardPage(std::string_view body);

struct PlayerEntry {
    std::string player, name;
    std::int64_t alltimeScore = 0, weeklyScore = 0;
    std::optional<std::int64_t> alltimeRank, weeklyRank;
    std::int64_t pending = 0;
};
std::string toJson(const PlayerEntry& value);
std::optional<PlayerEntry> parsePlayerEntry(std::string_view body);

// The ISO week of a unix time, as the weekly board names it: "2027-W01". Weeks
// begin on Monday 00:00 UTC.
std::string isoWeek(std::int64_t unixSeconds);

}  // namespace cf::board
