// The verifier's loop.
#include "server/verifier.h"

#include <chrono>
#include <ctime>
#include <ostream>
#include <thread>

#include "server/replay_unpack.h"
#include "server/run_proof.h"

namespace cf::server {

namespace {

std::int64_t unixNow() { return static_cast<std::int64_t>(std::time(nullptr)); }

// One job to its end; the exit code of a signal that ended its flight, else 0.
int process(BoardStore& store, const Job& job, const VerifierOptions& options, std::ostream& out, std::ostream& err) {
    // Only a "queued" report is judged. With any other status the verdict stays at its defaults
    // and the job goes straight on to settling.
    const std::string status = store.statusOf(job.player, job.rid);
    Verdict verdict;
    std::string detail;
    if (status == "queued") {
        if (job.kind == "chest") {
            // A chest has no recording to prove: it is credited with the points its job carries.
            verdict.credit = true;
            verdict.base = job.chestPoints;
        } else {
            Unpacked unpacked = unpackReplay(job.run.replay);
            if (!unpacked.replay) {
                verdict.reason = "bad-replay";
                detail = unpacked.problem.message;
            } else if (!store.recordingFree(unpacked.sha256, job)) {
                // This early look spares the flight for a recording already taken. It reserves
                // nothing, which is why the claim after the proof is still needed.
                verdict.reason = "duplicate-run";
            } else {
                Proof proof = proveRun(job.run, *unpacked.replay, err);
                // Leaving here skips both settle and finish, so the job stays pending for a later
                // claim; the code becomes runVerifier's own exit code.
                if (proof.interruptedBy != 0) return proof.interruptedBy;
                verdict = proof.verdict;
                detail = proof.detail;
                // Taken only by a run that counts; two reports of one recording verified
                // at once: the first to take it is credited.
                if (verdict.credit && !store.claimRecording(unpacked.sha256, job)) {
                    // Clearing the whole verdict also drops the credit and the points the proof
                    // had filled in, so only the refusal is settled.
                    verdict = {};
                    verdict.reason = "duplicate-run";
                }
            }
        }
    }
    // A job whose report is settled already only brings the boards up to date.
    const board::ReportStatus settled = store.settle(job, verdict, unixNow(), options.rules);
    // An exception from settle skips this line, which leaves the job unfinished and open to being
    // claimed again.
    store.finish(job);
    out << "verify " << job.kind << ' ' << job.rid << " of " << job.player << ": " << settled.status;
    if (settled.status == "credited") out << ' ' << settled.points;
    if (!settled.reason.empty()) out << " (" << settled.reason << (detail.empty() ? "" : ": " + detail) << ')';
    if (status != "queued") out << " [seen before]";
    out << std::endl;
    return 0;
}

}  // namespace

int runVerifier(const VerifierOptions& options, const std::atomic<bool>& stop, std::ostream& out, std::ostream& err) {
    RedisLink link(options.redis);
    BoardStore store(link);
    bool groupReady = false;
    while (!stop) {
        try {
            // The flag is cleared after a Redis error, so the group is ensured again before the
            // next claim, which covers a server that came back without it.
            if (!groupReady) {
                store.ensureGroup();
                groupReady = true;
            }
            // Jobs left behind by another verifier come first; new ones are read only when there
            // are none of those.
            std::vector<Job> jobs = store.claimStale(options.consumer, options.claimIdleMs, 8);
            if (jobs.empty()) jobs = store.readJobs(options.consumer, 8, options.drain ? 100 : 1000);
            if (jobs.empty()) {
                if (options.drain) return 0;
                continue;
            }
            for (const Job& job : jobs) {
                // The flag is looked at between jobs, so a flight under way is completed first.
                // The rest of the batch is not finished and stays pending.
                if (stop) break;
                if (const int code = process(store, job, options, out, err); code != 0) return code;
            }
        } catch (const RedisError& e) {
            // An error abandons the rest of the batch; its unfinished jobs come back through
            // claimStale once they have been idle long enough.
            err << "colourflight-board: verify: " << e.what() << " (trying again in 1 s)" << std::endl;
            groupReady = false;
            std::this_thread::sleep_for(std::chrono::seconds(1));
        }
    }
    return 0;
}

}  // namespace cf::server
