// The board client: the worker that sends the outbox and reads the board.
#include "board_client/board_client.h"

#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>

#include "board/base64url.h"
#include "board/display_name.h"
#include "board/report_id.h"
#include "board_client/board_key_file.h"
#include "engine/device/local_services.h"

namespace cf::board {

namespace {

std::int64_t systemUnixSeconds() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

// zlib's stream format of the whole text; empty when zlib fails.
std::string deflated(const std::string& text) {
    uLongf size = compressBound(static_cast<uLong>(text.size()));
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(text.data()),
                  static_cast<uLong>(text.size()), Z_DEFAULT_COMPRESSION) != Z_OK)
        return {};
    out.resize(size);
    return out;
}

// The error code of a 4xx/5xx body, "" when it has none.
std::string errorCode(const std::string& body) {
    const auto json = nlohmann::json::parse(body, nullptr, false);
    if (json.is_object() && json.contains("error") && json["error"].is_string()) return json["error"];
    return {};
}

// Whether `body` is the board's word that it has report `id` (200/202).
bool takenBody(const std::string& body, const std::string& id) {
    const auto json = nlohmann::json::parse(body, nullptr, false);
    return json.is_object() && json.contains("id") && json["id"].is_string() && json["id"] == id &&
           json.contains("status") && json["status"].is_string();
}

// What the board says of a report that will never be taken however often it is sent.
bool reportItselfBad(int status, const std::string& code) {
    return status == 413 || status == 422 || (status == 400 && (code == "bad-field" || code == "bad-json"));
}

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
        const auto u = static_cast<unsigned char>(c);
        const bool allowed = std::isalnum(u) || c == '.' || c == '-' || c == ':' || c == '[' || c == ']';
        if (!allowed) return "the board's address is a host and a port only";
    }
    return "";
}

BoardClient::BoardClient(BoardClientOptions options)
    : url_(std::move(options.url)),
      transport_(options.transport ? std::move(options.transport) : std::make_shared<CurlTransport>()),
      unixNow_(options.unixNow ? std::move(options.unixNow) : systemUnixSeconds),
      firstRetry_(options.firstRetry),
      local_(options.local),
      log_(options.log ? options.log : &stderrLog_),
      outbox_(options.database, *log_) {
    while (url_.ends_with('/')) url_.pop_back();
    if (options.keys) {
        keys_ = std::move(options.keys);
    } else if (options.keyFolder.empty()) {
        keys_ = makeKeyPair();
    } else {
        KeyFileResult read = loadOrMakeKey(options.keyFolder);
        if (read.keys)
            keys_ = std::move(read.keys);
        else
            log_->write("Board: " + read.error);
    }
    if (keys_) playerId_ = playerIdOf(keys_->publicKey);
    name_ = options.name;
    if (keys_ && (name_.empty() || !validName(name_))) {
        if (!name_.empty())
            // The name itself is not written: it may hold control characters.
            log_->write("Board: the settings' board.name cannot be used (" + nameProblem(name_) + "); the name is " +
                        defaultName(keys_->publicKey));
        name_ = defaultName(keys_->publicKey);
    }
    if (keys_) {
        workWaiting_ = outbox_.size() > 0;
        worker_ = std::thread([this] { workerLoop(); });
    }
}

BoardClient::~BoardClient() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wakeUp_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void BoardClient::wake() {
    {
        std::lock_guard lock(mutex_);
        workWaiting_ = true;
    }
    wakeUp_.notify_all();
}

void BoardClient::post(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    posted_.push_back(std::move(work));
}

void BoardClient::logLine(const std::string& line) {
    post([this, line] { log_->write(line); });
}

void BoardClient::pump() {
    std::vector<std::function<void()>> work;
    {
        std::lock_guard lock(mutex_);
        work.swap(posted_);
    }
    for (auto& job : work) job();
}

std::string BoardClient::newId() const { return randomHex32(); }

void BoardClient::authenticate(std::function<void(bool, const std::string&)> done) {
    if (!keys_) {
        done(false, "the board has no key on this machine");
        return;
    }
    signInDone_.push_back(std::move(done));
    syncView();  // the scene object that delivers the answer, made once a scene is live
    {
        std::lock_guard lock(mutex_);
        signInWanted_ = true;
    }
    wake();
}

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
    if (!keys_) return false;
    RunReport report;
    report.id = newId();
    report.level = claim.level;
    report.ship = claim.ship;
    report.colour = claim.colour;
    report.points = claim.points;
    report.outcome = claim.outcome;
    report.replay = base64url(deflated(replayText));
    const std::string body = toJson(report);
    if (body.size() > kMaxBodyBytes) {
        log_->write("Board: the run's recording is too large to report (" + std::to_string(body.size()) + " bytes)");
        return false;
    }
    outbox_.add({0, report.id, "/v1/runs", body});
    wake();
    return true;
}

void BoardClient::queueChest(int points) {
    if (!keys_) return;
    ChestReport report{newId(), points};
    outbox_.add({0, report.id, "/v1/chest", toJson(report)});
    wake();
}

HttpAnswer BoardClient::exchange(const std::string& method, const std::string& path, const std::string& body,
                                 bool sign) {
    HttpRequest request{method, url_ + path, {}, body};
    if (sign) {
        const SignedHeaders headers = signRequest(*keys_, method, path, body, unixNow_(), randomHex32());
        request.headers = {{"X-CF-Key", headers.key},
                           {"X-CF-Time", headers.time},
                           {"X-CF-Nonce", headers.nonce},
                           {"X-CF-Signature", headers.signature}};
    }
    return transport_->exchange(request, stopping_);
}

bool BoardClient::signIn() {
    const HttpAnswer answer = exchange("POST", "/v1/signin", toJson(SignIn{name_}), true);
    const auto json = nlohmann::json::parse(answer.body, nullptr, false);
    // Only the board's word that it knows this key signs in (any other answer is garbage).
    const bool ok = answer.status == 200 && json.is_object() && json.contains("player") && json["player"].is_string() &&
                    json["player"] == playerId_;
    std::string error;
    if (!ok) {
        error = answer.status == 0 ? answer.error
                                   : "the board answered " + std::to_string(answer.status) +
                                         (errorCode(answer.body).empty() ? "" : " " + errorCode(answer.body));
        if (answer.status == 422) logLine("Board: the board refused the name \"" + name_ + "\"");
    }
    signedIn_ = ok;
    post([this, ok, error] {
        auto waiting = std::move(signInDone_);
        signInDone_.clear();
        for (auto& done : waiting) done(ok, error);
    });
    return ok;
}

bool BoardClient::sendOldest() {
    const std::optional<OutboxEntry> entry = outbox_.oldest();
    if (!entry) return true;
    const HttpAnswer answer = exchange("POST", entry->path, entry->body, true);
    if ((answer.status == 200 || answer.status == 202) && takenBody(answer.body, entry->id)) {
        outbox_.remove(entry->id);
        return true;
    }
    const std::string code = errorCode(answer.body);
    if (reportItselfBad(answer.status, code)) {
        logLine("Board: report " + entry->id + " refused (" + std::to_string(answer.status) + " " + code +
                "); it is not sent again");
        outbox_.remove(entry->id);
        return true;
    }
    if (answer.status == 401 && code == "unknown-player") signedIn_ = false;
    if (answer.status == 429)
        retryAfterSeconds_ = std::clamp<std::int64_t>(answer.retryAfterSeconds, 0, kLongestWaitSeconds);
    return false;
}

void BoardClient::fetchStanding() {
    BoardStanding standing;
    standing.reached = true;
    const auto read = [&](const std::string& path) -> std::optional<std::string> {
        const HttpAnswer answer = exchange("GET", path, "", false);
        if (answer.status != 200) {
            standing.reached = false;
            standing.problem = answer.status == 0 ? answer.error : "it answered " + std::to_string(answer.status);
            return std::nullopt;
        }
        return answer.body;
    };
    for (int board = 0; board < 2 && standing.reached; ++board) {
        const std::string name = kBoards[board];
        if (auto body = read("/v1/boards/" + name + "/top?n=" + std::to_string(kTopRows))) {
            if (auto page = readSafely(parseBoardPage, *body))
                standing.top[board] = std::move(*page);
            else
                standing.reached = false, standing.problem = "its answer could not be read";
        }
        if (!standing.reached) break;
        if (auto body = read("/v1/boards/" + name + "/around/" + playerId_ + "?n=" + std::to_string(kNeighbours))) {
            if (auto page = readSafely(parseBoardPage, *body))
                standing.around[board] = std::move(*page);
            else
                standing.reached = false, standing.problem = "its answer could not be read";
        }
    }
    if (standing.reached) {
        const HttpAnswer answer = exchange("GET", "/v1/players/" + playerId_, "", false);
        if (answer.status == 200) standing.me = readSafely(parsePlayerEntry, answer.body);
    }
    post([this, standing = std::move(standing)] {
        if (!isShowing()) return;
        standing_ = standing;
        syncView();
    });
}

void BoardClient::workerLoop() {
    std::int64_t failures = 0;
    while (true) {
        bool wantSignIn = false, wantStanding = false;
        {
            std::unique_lock lock(mutex_);
            const auto ready = [&] { return stopping_.load() || workWaiting_ || signInWanted_ || standingWanted_; };
            if (failures == 0) {
                wakeUp_.wait(lock, ready);
            } else {
                // Waits longer after each failure in a row, up to the longest wait; new work does not
                // shorten it, but a view opened does (the player is looking).
                const auto backoff = std::min<std::chrono::milliseconds>(
                    firstRetry_ * (std::int64_t{1} << std::min<std::int64_t>(failures - 1, 16)),
                    std::chrono::seconds(kLongestWaitSeconds));
                // A board that said how long to wait (429 Retry-After) is waited for at least that long.
                const auto wait =
                    std::max<std::chrono::milliseconds>(backoff, std::chrono::seconds(retryAfterSeconds_));
                retryAfterSeconds_ = 0;
                wakeUp_.wait_for(lock, wait, [&] { return stopping_.load() || standingWanted_; });
            }
            if (stopping_) return;
            wantSignIn = signInWanted_;
            wantStanding = standingWanted_;
            signInWanted_ = false;
            standingWanted_ = false;
            workWaiting_ = false;
        }
        if (wantStanding) fetchStanding();
        bool failed = false;
        if (wantSignIn || (!signedIn_ && outbox_.size() > 0)) failed = !signIn();
        while (!failed && signedIn_ && !stopping_ && outbox_.size() > 0) failed = !sendOldest();
        failures = failed ? failures + 1 : 0;
        if (failed) {
            std::lock_guard lock(mutex_);
            workWaiting_ = true;  // tried again after the wait
        }
    }
}

void BoardClient::showLeaderboard(const std::string&, LeaderboardTimeScope,
                                  std::function<void(const std::string&)> dismissed) {
    if (isShowing()) dismiss();
    viewDismissed_ = dismissed ? std::move(dismissed) : [](const std::string&) {};
    standing_.reset();
    tab_ = 0;
    if (keys_) {
        {
            std::lock_guard lock(mutex_);
            standingWanted_ = true;
        }
        wakeUp_.notify_all();
    } else {
        standing_ = BoardStanding{false, "this machine has no board key", {}, {}, std::nullopt};
    }
    syncView();
}

void BoardClient::dismiss() {
    if (!isShowing()) return;
    auto dismissed = std::move(viewDismissed_);
    viewDismissed_ = nullptr;
    standing_.reset();
    syncView();
    dismissed("");
}

void BoardClient::showTab(int tab) {
    tab_ = tab == 1 ? 1 : 0;
    syncView();
}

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
        if (around.rank) {
            lines.push_back("You (" + name_ + "): rank " + std::to_string(*around.rank));
            for (const BoardEntry& entry : around.entries) lines.push_back(entryLine(entry, entry.player == playerId_));
        } else {
            lines.push_back("You (" + name_ + "): not on this board yet");
        }
    }
    const std::int64_t pending =
        static_cast<std::int64_t>(outbox_.size()) + (standing_ && standing_->me ? standing_->me->pending : 0);
    lines.push_back("My runs waiting to be checked: " + std::to_string(pending));
    return lines;
}

}  // namespace cf::board
