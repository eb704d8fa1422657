// The re-flight and the comparison.
#include "server/run_proof.h"

#include <ostream>
#include <sstream>

#include "app/replay_playback.h"
#include "gameplay/playerscript.h"
#include "replay/recorder.h"
#include "server/unlock_rules.h"
#include "state/game_session.h"

namespace cf::server {

namespace {

// The run as the game saved it, read at the moment its points were saved.
struct SavedRun {
    // The starting values stand when the session has no script or no player object at the save; a
    // factor left at 0 cannot earn credit below.
    int level = 0, ship = -1, colour = -1, factor = 0;
    std::int64_t points = 0;
};

Proof refused(std::string reason, std::string detail) {
    Proof proof;
    proof.verdict.credit = false;
    proof.verdict.reason = std::move(reason);
    proof.detail = std::move(detail);
    return proof;
}

}  // namespace

// Plays the recording with a watcher that notes each save, then runs the checks in order:
// playback, the recorded end, the number of saves, the ship factor, the claim, the arithmetic of
// the points. The first check that fails gives the reason, so the order decides which one is
// reported.
Proof proveRun(const board::RunReport& claim, const replay::Replay& recording, std::ostream& err) {
    std::vector<SavedRun> saved;
    // The points line is written inside the save, after the run's points are fixed
    // and while the menu's choice and the ship are still those of the run.
    const auto watcher = [&saved](std::string_view line, const Runtime& runtime) {
        // The match is on the whole line; other script lines pass by unnoticed.
        if (line != "for scoresave = 1") return;
        const game::GameSession& values = game::session(runtime);
        SavedRun run;
        run.level = values.selectlevel;
        if (values.script) {
            run.ship = values.script.pick().indexShips;
            run.colour = values.script.pick().indexcolor;
        }
        if (values.objplayer) run.factor = values.objplayer->shipfactor;
        run.points = values.calculationfactor;
        saved.push_back(run);
    };
    app::CommonOptions options;
    options.headless = true;
    std::ostringstream quiet;  // the game's own warnings: nothing for the board's log
    const std::optional<app::PlayedRecording> played = app::playRecording(recording, options, quiet, watcher);
    if (!played) return refused("bad-replay", "the session did not open");
    // This must come before the comparison: a flight cut short by a signal would differ from its
    // recorded end and be refused as a bad replay.
    if (played->interruptedBy != 0) {
        Proof proof;
        proof.interruptedBy = played->interruptedBy;
        return proof;
    }
    const std::vector<std::string> differences = replay::differences(recording.result, played->result);
    if (!differences.empty()) return refused("bad-replay", "does not replay to its own end: " + differences.front());
    // Past this check front() is valid, and there is no doubt which run the claim is about.
    if (saved.size() != 1)
        return refused("bad-replay", "holds " + std::to_string(saved.size()) + " saved runs, not one");
    const SavedRun& run = saved.front();
    // The game's factor and the board's table must agree, since the credit is built on the factor.
    // A mismatch is also written to err with both numbers.
    if (run.factor != shipFactorBand(run.ship)) {
        err << "colourflight-board: ship " << run.ship << " scored with factor " << run.factor
            << ", the board's bands say " << shipFactorBand(run.ship) << '\n';
        return refused("bad-replay", "ship factor differs from the board's");
    }
    if (run.level != claim.level) return refused("wrong-level", "flew level " + std::to_string(run.level));
    if (run.ship != claim.ship) return refused("wrong-ship", "flew ship " + std::to_string(run.ship));
    if (run.colour != claim.colour) return refused("wrong-colour", "flew colour " + std::to_string(run.colour));
    if (played->result.outcome != claim.outcome) return refused("wrong-outcome", "ended " + played->result.outcome);
    if (run.points != claim.points) return refused("forged-points", "earned " + std::to_string(run.points));
    // The sign tests stand before the remainder, so it never divides by zero. With factor 3 and
    // level 4 points come in steps of 12: 360 passes, 365 leaves 5 and is refused.
    if (run.points < 0 || run.factor <= 0 || run.level <= 0 || run.points % (run.factor * run.level) != 0)
        return refused("bad-replay", "points that no run earns");

    Proof proof;
    proof.verdict.credit = true;
    proof.verdict.factor = run.factor;
    // The division is exact after the check above: 360 points at factor 3 give a base of 120,
    // which is level 4 times 30 seconds.
    proof.verdict.base = run.points / run.factor;  // level x whole seconds
    double seconds = 0.0;
    for (const replay::RecordedFrame& frame : recording.frames) seconds += frame.realSeconds;
    proof.verdict.flownMs = static_cast<std::int64_t>(seconds * 1000.0);
    return proof;
}

}  // namespace cf::server
