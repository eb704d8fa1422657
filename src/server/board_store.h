#pragma once
// The board in Redis (keys in server/board_keys.h): players, nonces, reports and
// their states, the boards, the job stream. Every write is a script on one
// player's slot or an absolute write (ZADD GT of a verified total), so a command
// sent twice, a resent report or a job delivered twice changes nothing more.
// Redis runs with appendfsync always: a write it answered is on its disk.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "board/protocol.h"
#include "server/redis_link.h"

namespace cf::server {

enum class Admission { Ok, Replayed, UnknownPlayer };

// A report waiting for its verifier: who sent it and what it claims.
struct Job {
    std::string entryId;            // the stream entry
    std::string player, rid, kind;  // kind: "run" or "chest"
    std::int64_t received = 0;      // unix s, the server's clock when it arrived
    board::RunReport run;           // for a run (its id is rid)
    int chestPoints = 0;            // for a chest
};

// What the verifier found.
struct Verdict {
    bool credit = false;
    std::string reason;        // when refused
    std::int64_t base = 0;     // a run: level x whole seconds; a chest: its points
    int factor = 1;            // a run: its ship's factor
    std::int64_t flownMs = 0;  // a run: the recording's seconds, in ms
};

// The rules the operator sets.
struct CreditRules {
    std::int64_t chestWaitS = 300;   // one chest bonus per this many seconds
    std::int64_t flightSlackS = 60;  // the recorded seconds may run this far past the wall time
};

class BoardStore {
public:
    explicit BoardStore(RedisLink& link) : link_(link) {}

    bool healthy();

    // Signed requests: the nonce is taken (a second use within the window is
    // Replayed) and the player must exist (but for sign-in).
    struct SignInResult {
        Admission admission = Admission::Ok;
        bool created = false;
    };
    SignInResult signIn(const std::string& player, const std::string& nonce, const std::string& name, std::int64_t now);
    Admission admit(const std::string& player, const std::string& nonce);
    struct Received {
        Admission admission = Admission::Ok;
        bool fresh = false;  // first time this id arrived
        board::ReportStatus status;
    };
    // Records the report as queued (once per id) and queues its job while it is
    // queued (a resend queues it again, which covers a job lost between the two).
    Received receive(const std::string& player, const std::string& nonce, const Job& job);
    std::optional<board::ReportStatus> reportStatus(const std::string& player, const std::string& rid);

    board::BoardPage top(const std::string& board, int n, std::int64_t now);
    board::BoardPage around(const std::string& board, const std::string& player, int n, std::int64_t now);
    std::optional<board::PlayerEntry> player(const std::string& player, std::int64_t now);

    // The verifiers' side.
    void ensureGroup();
    std::vector<Job> readJobs(const std::string& consumer, int count, int blockMs);
    // Jobs pending longer than `minIdleMs` with another consumer (a crashed verifier), now this one's.
    std::vector<Job> claimStale(const std::string& consumer, std::int64_t minIdleMs, int count);
    // The report's state now ("" when unknown).
    std::string statusOf(const std::string& player, const std::string& rid);
    // False when another report was credited with the recording of this digest
    // (a refused claim does not hold a recording).
    // The report is named with its arrival time: a report id that came again after its
    // state expired is another report, so it cannot take its old recording a second time.
    bool recordingFree(const std::string& sha256, const Job& job);
    // Takes the recording for this report before it is credited; false when another took it first.
    bool claimRecording(const std::string& sha256, const Job& job);
    // Applies a verdict once (a job seen again returns the state it already has) and
    // brings the boards up to the player's verified totals.
    board::ReportStatus settle(const Job& job, const Verdict& verdict, std::int64_t now, const CreditRules& rules);
    void finish(const Job& job);  // acknowledged and removed from the stream

private:
    std::vector<board::BoardEntry> entriesOf(const redisReply* range, std::int64_t firstRank);
    std::string boardKey(const std::string& board, std::int64_t now) const;

    RedisLink& link_;
};

}  // namespace cf::server
