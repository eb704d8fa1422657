#pragma once
// Where the board keeps things in Redis. Every key of one player carries the
// player's id as its hash tag, so a player's scripts run in one slot; each board
// (all time, and each ISO week) is one sorted set in a slot of its own; the job
// stream is one key; a recording's digest is a key of its own.
//   p:{ID}            hash: name, created (unix s), total, week, wtotal, flown_ms, chest_at, pending
//   n:{ID}:NONCE      a nonce seen within the window (expires)
//   r:{ID}:RID        hash: kind, status, points, reason, received (expires 7 days after it is settled)
//   b:{alltime}       sorted set: player id -> verified all-time total
//   b:{weekly:WEEK}   sorted set: player id -> verified total of that ISO week (expires)
//   s:{verify}        stream of verification jobs, consumer group "verifiers"
//   rec:{SHA256}      the report ("ID/RID/RECEIVED") credited with that recording (expires after 7 days)
#include <string>
#include <string_view>

namespace cf::server::keys {

inline std::string player(std::string_view id) { return "p:{" + std::string(id) + "}"; }
inline std::string nonce(std::string_view id, std::string_view nonce) {
    return "n:{" + std::string(id) + "}:" + std::string(nonce);
}
inline std::string report(std::string_view id, std::string_view rid) {
    return "r:{" + std::string(id) + "}:" + std::string(rid);
}
inline std::string allTime() { return "b:{alltime}"; }
inline std::string weekly(std::string_view week) { return "b:{weekly:" + std::string(week) + "}"; }
inline std::string jobs() { return "s:{verify}"; }
inline constexpr const char* kVerifierGroup = "verifiers";
inline std::string recording(std::string_view sha) { return "rec:{" + std::string(sha) + "}"; }
// How long a settled report's state and a credited recording's identity are kept.
inline constexpr long long kKeepSettledS = 7LL * 86400;

}  // namespace cf::server::keys
