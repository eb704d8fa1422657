#pragma once
// `colourflight-board verify`: one verifier of the consumer group. It takes jobs
// from the stream (and jobs another verifier left pending past the claim time,
// after a crash), proves each run (server/run_proof.h), settles it once and only
// then acknowledges it: a verifier killed at any point leaves its job pending for
// the next, and settling twice changes nothing.
#include <atomic>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "server/board_store.h"
#include "server/redis_link.h"

namespace cf::server {

struct VerifierOptions {
    std::vector<RedisAddress> redis;
    std::string consumer;              // this verifier's name in the group
    std::int64_t claimIdleMs = 30000;  // a job pending this long with another verifier is taken over
    CreditRules rules;
    bool drain = false;  // stop once no job is waiting (tests, benchmarks)
};

// Runs until `stop` is set (between jobs), a signal ends a flight, or (drain) the
// stream is empty. One line per job on `out`. Returns the exit code.
int runVerifier(const VerifierOptions& options, const std::atomic<bool>& stop, std::ostream& out, std::ostream& err);

}  // namespace cf::server
