// The board client: what goes out, in which order, and what the answers mean.
#include "board_client/board_client.h"

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>

#include "board/display_name.h"
#include "board/report_id.h"
#include "engine/device/local_services.h"
#ifndef __EMSCRIPTEN__
#include "board_client/board_worker.h"
#endif

namespace cf::board {

namespace {

// The error code of a 4xx/5xx body, "" when it has none.
std::string errorCode(const std::string& body) {
    // With exceptions off, malformed text parses to a discarded value that is not an object, so an
    // HTML error page yields "" here.
    const auto json = nlohmann::json::parse(body, nullptr, false);
    if (json.is_object() && json.contains("error") && json["error"].is_string()) return json["error"];
    return {};
}

// Whether `body` is the board's word that it has report `id` (200/202).
bool takenBody(const std::string& body, const std::string& id) {
    // The id must match the report just sent: a 200 from something other than the board, or an
    // answer about another report, must not remove it from the outbox.
    const auto json = nlohmann::json::parse(body, nullptr, false);
    return json.is_object() && json.contains("id") && json["id"].is_string() && json["id"] == id &&
           json.contains("status") && json["status"].is_string();
}

// What the board says of a report that will never be taken however often it is sent.
bool reportItselfBad(int status, const std::string& code) {
    // Sending the same bytes again would meet the same refusal. A 400 with any other code is not
    // counted here, so that report stays queued and is retried.
    return status == 413 || status == 422 || (status == 400 && (code == "bad-field" || code == "bad-json"));
}

// The order matches tab_ and the top and around arrays: index 0 is all time, 1 is weekly.
const char* const kBoards[2] = {"alltime", "weekly"};

// A board page read from an answer; nothing for one that is not one (the shared
// readers throw on a field of the wrong type: an answer is outside input).
template <class Read>
auto readSafely(Read read, const std::string& body) -> decltype(read(body)) {
    try {
        return read(body);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

std::string boardUrlProblem(const std::string& url) {
    std::string_view rest = url;
    if (rest.starts_with("http://"))
        rest.remove_prefix(7);
    else if (rest.starts_with("https://"))
        rest.remove_prefix(8);
    else
        return "the board's address begins with http:// or https://";
    if (rest.ends_with('/')) rest.remove_suffix(1);
    if (rest.empty()) return "the board's address has no host";
    for (char c : rest) {
        // std::isalnum is undefined for negative values, which a plain char can hold for non-ASCII
        // bytes. The brackets and colon admit IPv6 addresses.
        const auto u = static_cast<unsigned char>(c);
        const bool allowed = std::isalnum(u) || c == '.' || c == '-' || c == ':' || c == '[' || c == ']';
        if (!allowed) return "the board's address is a host and a port only";
    }
    return "";
}

namespace {

// A carrier given in the options wins over the built-in worker. Fields are moved out of options,
// so the constructor must not rely on them afterwards.
std::shared_ptr<BoardCarrier> carrierFor(BoardClientOptions& options, const Log& log) {
    if (options.carrier) return std::move(options.carrier);
#ifndef __EMSCRIPTEN__
    BoardWorkerOptions worker;
    // Exchange paths begin with '/', so trailing slashes are dropped here to avoid a doubled one
    // when the two are joined.
    worker.url = options.url;
    while (worker.url.ends_with('/')) worker.url.pop_back();
    worker.keyFolder = options.keyFolder;
    worker.keys = std::move(options.keys);
    worker.transport = std::move(options.transport);
    worker.unixNow = std::move(options.unixNow);
    return std::make_shared<BoardWorker>(std::move(worker), log);
#else
    log.write("Board: this build has no carrier of its own; the board is not used");
    return nullptr;
#endif
}

}  // namespace

BoardClient::BoardClient(BoardClientOptions options)
    : firstRetry_(options.firstRetry),
      local_(options.local),
      log_(options.log ? options.log : &stderrLog_),
      outbox_(options.database, *log_) {
    // The order matters: the carrier supplies the player id, the id decides usable(), and the name
    // is settled before start(), after which the carrier's thread may read both without a lock.
    carrier_ = carrierFor(options, *log_);
    if (carrier_) playerId_ = carrier_->playerId();
    name_ = options.name;
    if (usable() && (name_.empty() || !validName(name_))) {
        if (!name_.empty())
            // The name itself is not written: it may hold control characters.
            log_->write("Board: the settings' board.name cannot be used (" + nameProblem(name_) + "); the name is " +
                        carrier_->defaultName());
        name_ = carrier_->defaultName();
    }
    // Without a key the carrier is not started, though its pump() and stop() are still called if
    // it exists.
    if (usable()) carrier_->start(*this);
}

BoardClient::~BoardClient() {
    if (carrier_) carrier_->stop();
}

void BoardClient::wake() {
    if (carrier_) carrier_->wake();
}

// The way from the carrier's thread to the main one: work waits in posted_ and runs in the order
// it was posted, at the next pump().
void BoardClient::post(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    posted_.push_back(std::move(work));
}

void BoardClient::logLine(const std::string& line) {
    // The line is captured by copy, because the caller's string may be gone by the time pump()
    // runs the job.
    post([this, line] { log_->write(line); });
}

void BoardClient::pump() {
    // The carrier goes first, so answers it handles inside this call have their completions
    // delivered in the same pump.
    if (carrier_) carrier_->pump();
    std::vector<std::function<void()>> work;
    {
        std::lock_guard lock(mutex_);
        // Jobs are taken under the lock but run without it: one may call authenticate() or
        // showLeaderboard(), which lock the same non-recursive mutex. Work posted meanwhile waits
        // for the next pump.
        work.swap(posted_);
    }
    for (auto& job : work) job();
}

std::string BoardClient::newId() const { return randomHex32(); }

// The request travels as a flag: nextExchange() picks it up, signedInAnswer() judges the reply,
// and pump() runs the callback. Calls made before that share its result. Without a key, done runs
// before this returns.
void BoardClient::authenticate(std::function<void(bool, const std::string&)> done) {
    if (!usable()) {
        done(false, "the board has no key on this machine");
        return;
    }
    // Stored before the flag is raised, so the answer cannot arrive ahead of its callback.
    signInDone_.push_back(std::move(done));
    syncView();  // the scene object that delivers the answer, made once a scene is live
    {
        std::lock_guard lock(mutex_);
        signInWanted_ = true;
    }
    wake();
}

// Nothing is sent to the online board here. With no local board, done is told of success at once.
void BoardClient::reportScore(const std::string& leaderboardId, std::int64_t score,
                              std::function<void(bool, const std::string&)> done) {
    syncView();
    if (local_) {
        local_->reportScore(leaderboardId, score, std::move(done));
        return;
    }
    done(true, "");
}

bool BoardClient::queueRun(const RunClaim& claim, const std::string& replayText) {
    if (!usable()) return false;
    RunReport report;
    // The id is fixed once and stored with the body, so each resend carries the same one, and
    // takenBody() looks for it in the answer.
    report.id = newId();
    report.level = claim.level;
    report.ship = claim.ship;
    report.colour = claim.colour;
    report.points = claim.points;
    report.outcome = claim.outcome;
    // Shared rather than a plain local, because the callback may run after this method has
    // returned.
    auto kept = std::make_shared<bool>(true);
    carrier_->packReplay(replayText, [this, kept, report](std::string packed) mutable {
        report.replay = std::move(packed);
        const std::string body = toJson(report);
        // The limit applies to the whole JSON body, not the recording alone. A report failing here
        // does not enter the outbox, where it would hold up those behind it.
        if (report.replay.empty() || body.size() > kMaxBodyBytes) {
            log_->write(report.replay.empty() ? "Board: the run's recording could not be compressed"
                                              : "Board: the run's recording is too large to report (" +
                                                    std::to_string(body.size()) + " bytes)");
            *kept = false;
            return;
        }
        // Stored before the wake, so the carrier finds the report when it asks again.
        outbox_.add({0, report.id, "/v1/runs", body});
        wake();
    });
    return *kept;  // a pack that answers later keeps its verdict to its own log line
}

void BoardClient::queueChest(int points) {
    if (!usable()) return;
    ChestReport report{newId(), points};
    outbox_.add({0, report.id, "/v1/chest", toJson(report)});
    wake();
}

// Priority runs view reads, then sign-in, then the oldest report. Reports need a signed-in player,
// so an unsent one brings about a sign-in by itself.
std::optional<BoardExchange> BoardClient::nextExchange(BoardClock::time_point now, BoardClock::time_point& askAgainAt) {
    askAgainAt = BoardClock::time_point::max();
    {
        std::lock_guard lock(mutex_);
        if (standingWanted_) {
            // A view opened does not wait for the retry: the player is looking.
            standingWanted_ = false;
            // Opening a view again restarts from the first read and drops partial results. No
            // answer can be outstanding, since the carrier asks only between exchanges. reached
            // starts true and the first failed board read lowers it.
            standingStep_ = 0;
            reading_ = BoardStanding{};
            reading_->reached = true;
        }
        // The shared flag moves into the carrier's own signInDue_, so the request survives a
        // return below that waits for the retry time.
        if (signInWanted_) signInDue_ = true;
        signInWanted_ = false;
    }
    if (standingStep_ >= 0) return standingExchange();
    const std::size_t unsent = outbox_.size();
    // An explicit request signs in again even when already signed in; otherwise sign-in happens
    // only when reports are waiting.
    const bool signInNext = signInDue_ || (!signedIn_ && unsent > 0);
    if (!signInNext && !(signedIn_ && unsent > 0)) return std::nullopt;
    // After a failure new work waits for the retry like the rest.
    if (now < retryAt_) {
        askAgainAt = retryAt_;
        return std::nullopt;
    }
    if (signInNext) {
        // Cleared on sending, so a failed sign-in is repeated only while reports wait or when it
        // is asked for again.
        signInDue_ = false;
        return BoardExchange{BoardExchange::Purpose::SignIn, "POST", "/v1/signin", toJson(SignIn{name_}), true};
    }
    const std::optional<OutboxEntry> entry = outbox_.oldest();
    if (!entry) return std::nullopt;
    // Remembered so that reportAnswer() removes exactly this entry, whatever has been queued
    // since.
    sendingId_ = entry->id;
    return BoardExchange{BoardExchange::Purpose::Report, "POST", entry->path, entry->body, true};
}

// Must follow the nextExchange() that produced the exchange, as sendingId_ and standingStep_ still
// describe it. Sign-ins and reports share one failure count and retry time.
void BoardClient::exchanged(const BoardExchange& exchange, const HttpAnswer& answer) {
    bool failed = false;
    switch (exchange.purpose) {
        case BoardExchange::Purpose::Standing:
            standingAnswer(exchange, answer);
            return;  // reads of the board leave the sending's retries as they are
        case BoardExchange::Purpose::SignIn:
            signedInAnswer(answer);
            failed = !signedIn_;
            break;
        case BoardExchange::Purpose::Report:
            failed = !reportAnswer(answer);
            break;
    }
    if (!failed) {
        failures_ = 0;
        retryAt_ = BoardClock::time_point::min();
        return;
    }
    // With a first retry of 1 s the waits run 1, 2, 4 and so on to 256 s at the ninth failure,
    // then stay at 300 s. Capping the shift at 16 keeps the product from growing without bound.
    ++failures_;
    // Waits longer after each failure in a row, up to the longest wait; a board that
    // said how long to wait (429 Retry-After) is waited for at least that long.
    const auto backoff = std::min<std::chrono::milliseconds>(
        firstRetry_ * (std::int64_t{1} << std::min<std::int64_t>(failures_ - 1, 16)),
        std::chrono::seconds(kLongestWaitSeconds));
    const std::int64_t retryAfter =
        answer.status == 429 ? std::clamp<std::int64_t>(answer.retryAfterSeconds, 0, kLongestWaitSeconds) : 0;
    // The longer wait wins: a 429 asking for 120 s after a first failure waits 120 s, not 1 s.
    // Negative values count as 0 and larger ones are cut to 300 s.
    retryAt_ = BoardClock::now() + std::max<std::chrono::milliseconds>(backoff, std::chrono::seconds(retryAfter));
}

void BoardClient::signedInAnswer(const HttpAnswer& answer) {
    const auto json = nlohmann::json::parse(answer.body, nullptr, false);
    // Only the board's word that it knows this key signs in (any other answer is garbage).
    const bool ok = answer.status == 200 && json.is_object() && json.contains("player") && json["player"].is_string() &&
                    json["player"] == playerId_;
    std::string error;
    // Status 0 is treated as no answer from the board, so the transport's own error text is passed
    // on instead of a status.
    if (!ok) {
        error = answer.status == 0 ? answer.error
                                   : "the board answered " + std::to_string(answer.status) +
                                         (errorCode(answer.body).empty() ? "" : " " + errorCode(answer.body));
        if (answer.status == 422) logLine("Board: the board refused the name \"" + name_ + "\"");
    }
    // Atomic, since the main thread reads it through isSignedIn(). It is set before the callbacks
    // are posted, and a failed attempt also ends an earlier sign-in.
    signedIn_ = ok;
    post([this, ok, error] {
        // The list is emptied before any callback runs, because one may call authenticate() and
        // append to it during the loop. clear() is needed as a moved-from vector has no guaranteed
        // contents.
        auto waiting = std::move(signInDone_);
        signInDone_.clear();
        for (auto& done : waiting) done(ok, error);
    });
}

// True means the report is finished with, taken or refused for good; it leaves the outbox and the
// next may go. False keeps it as the oldest entry, to be sent again after the wait.
bool BoardClient::reportAnswer(const HttpAnswer& answer) {
    const std::string id = sendingId_;
    if ((answer.status == 200 || answer.status == 202) && takenBody(answer.body, id)) {
        outbox_.remove(id);
        return true;
    }
    const std::string code = errorCode(answer.body);
    if (reportItselfBad(answer.status, code)) {
        logLine("Board: report " + id + " refused (" + std::to_string(answer.status) + " " + code +
                "); it is not sent again");
        outbox_.remove(id);
        return true;
    }
    // The next turn then signs in before resending this same report. It still counts as a failure,
    // so both wait for the retry time.
    if (answer.status == 401 && code == "unknown-player") signedIn_ = false;
    return false;
}

// The view's reads, in order: each board's top and the player's neighbours, then
// the player's entry.
BoardExchange BoardClient::standingExchange() const {
    // Steps 0 and 1 read the all-time board, 2 and 3 the weekly one, 4 the player. Step 3 gives 3
    // / 2 = 1 (weekly) and 3 % 2 = 1 (around), so the path is "/v1/boards/weekly/around/", the id
    // and "?n=2".
    constexpr int kReadsPerBoard = 2;
    std::string path;
    if (standingStep_ < 2 * kReadsPerBoard) {
        const std::string name = kBoards[standingStep_ / kReadsPerBoard];
        path = standingStep_ % kReadsPerBoard == 0
                   ? "/v1/boards/" + name + "/top?n=" + std::to_string(kTopRows)
                   : "/v1/boards/" + name + "/around/" + playerId_ + "?n=" + std::to_string(kNeighbours);
    } else {
        path = "/v1/players/" + playerId_;
    }
    return BoardExchange{BoardExchange::Purpose::Standing, "GET", path, "", false};
}

void BoardClient::standingAnswer(const BoardExchange&, const HttpAnswer& answer) {
    // reading_ is filled whenever standingStep_ is set to 0 and reset when the step returns to -1,
    // so it holds a value for each standing answer.
    BoardStanding& standing = *reading_;
    const int step = standingStep_;
    // The player's entry is optional: if it fails, me stays empty and the pages already read are
    // still shown.
    if (step == 4) {
        if (answer.status == 200) standing.me = readSafely(parsePlayerEntry, answer.body);
    } else if (answer.status != 200) {
        standing.reached = false;
        standing.problem = answer.status == 0 ? answer.error : "it answered " + std::to_string(answer.status);
    } else if (auto page = readSafely(parseBoardPage, answer.body)) {
        (step % 2 == 0 ? standing.top : standing.around)[step / 2] = std::move(*page);
    } else {
        standing.reached = false;
        standing.problem = "its answer could not be read";
    }
    // A failed board read ends the sequence at once and skips the remaining reads; otherwise step
    // 4 is the last.
    if (standing.reached && step < 4) {
        ++standingStep_;
        return;
    }
    standingStep_ = -1;
    post([this, standing = std::move(standing)] {
        // The view may have been closed before the main thread got here, in which case the result
        // is dropped.
        if (!isShowing()) return;
        standing_ = standing;
        syncView();
    });
    reading_.reset();
}

void BoardClient::showLeaderboard(const std::string&, LeaderboardTimeScope,
                                  std::function<void(const std::string&)> dismissed) {
    // An open view is closed first, so its own callback still runs before being replaced.
    if (isShowing()) dismiss();
    // A non-null viewDismissed_ is what marks the view as open, so a missing callback is replaced
    // by one that does nothing.
    viewDismissed_ = dismissed ? std::move(dismissed) : [](const std::string&) {};
    // An empty standing_ makes viewLines() show the reading notice until the answers arrive.
    standing_.reset();
    tab_ = 0;
    if (usable()) {
        {
            std::lock_guard lock(mutex_);
            standingWanted_ = true;
        }
        wake();
    } else {
        standing_ = BoardStanding{false, "this machine has no board key", {}, {}, std::nullopt};
    }
    syncView();
}

void BoardClient::dismiss() {
    if (!isShowing()) return;
    // The callback is held locally and called last, because it may open the view again; clearing
    // state after it would wipe the new view. The explicit nullptr makes isShowing() false, which
    // a move does not guarantee.
    auto dismissed = std::move(viewDismissed_);
    viewDismissed_ = nullptr;
    standing_.reset();
    syncView();
    dismissed("");
}

void BoardClient::showTab(int tab) {
    // Any value but 1 becomes 0, which keeps tab_ a valid index into the two-element page arrays.
    tab_ = tab == 1 ? 1 : 0;
    syncView();
}

// Three states: no standing yet, a board that could not be read (local scores instead), and a full
// standing for the current tab. The waiting count closes all three.
std::vector<std::string> BoardClient::viewLines() const {
    std::vector<std::string> lines;
    if (!isShowing()) return lines;
    const auto entryLine = [](const BoardEntry& entry, bool mine) {
        return std::string(mine ? "> " : "") + std::to_string(entry.rank) + ".   " + entry.name + "   " +
               std::to_string(entry.score);
    };
    if (!standing_) {
        lines.push_back("Reading the board...");
    } else if (!standing_->reached) {
        lines.push_back("The board cannot be reached (" + standing_->problem + "): this machine's history");
        if (local_) {
            const auto scores = local_->scores();
            for (std::size_t i = 0; i < scores.size() && i < static_cast<std::size_t>(kTopRows); ++i)
                lines.push_back(std::to_string(i + 1) + ".   " + std::to_string(scores[i].score) + "   " +
                                scores[i].date);
        }
    } else {
        const BoardPage& top = standing_->top[tab_];
        lines.push_back(tab_ == 0 ? "All time" : "This week (" + top.period + ")");
        for (const BoardEntry& entry : top.entries) lines.push_back(entryLine(entry, entry.player == playerId_));
        if (top.entries.empty()) lines.push_back("No verified scores yet");
        const BoardPage& around = standing_->around[tab_];
        // A page without a rank means the player has no place on this board, so no neighbours are
        // listed.
        if (around.rank) {
            lines.push_back("You (" + name_ + "): rank " + std::to_string(*around.rank));
            for (const BoardEntry& entry : around.entries) lines.push_back(entryLine(entry, entry.player == playerId_));
        } else {
            lines.push_back("You (" + name_ + "): not on this board yet");
        }
    }
    // Adds the reports still in the outbox, chests included, to the board's own pending count: 2
    // unsent and 3 pending show 5. Without the player's entry only the outbox counts.
    const std::int64_t pending =
        static_cast<std::int64_t>(outbox_.size()) + (standing_ && standing_->me ? standing_->me->pending : 0);
    lines.push_back("My runs waiting to be checked: " + std::to_string(pending));
    return lines;
}

}  // namespace cf::board
