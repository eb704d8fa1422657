// Routing and the checks before the store.
#include "server/board_api.h"

#include <charconv>
#include <ctime>
#include <map>
#include <memory>

#include "board/protocol.h"
#include "board/report_id.h"
#include "board/signing.h"
#include "server/board_store.h"
#include "server/replay_unpack.h"

namespace cf::server {

namespace {

// Answers the board's HTTP requests: paths outside /v1/ go to the optional static site, the rest
// are rate limited by address and then routed. Board, player and health reads are answered
// unsigned, while sign-ins, reports and status polls first pass the header, signature, clock and
// player-rate checks in that order. Bodies are parsed before the store is touched, so a malformed
// one leaves the request's nonce unspent. The store then spends the nonce and does the work in
// Redis over the calling thread's own connection. A Redis failure anywhere in routing surfaces as
// an exception and becomes a 503.
std::int64_t unixNow() { return static_cast<std::int64_t>(std::time(nullptr)); }

HttpResponse json(int status, std::string body, std::string note = "") {
    HttpResponse r;
    r.status = status;
    r.body = std::move(body);
    r.note = std::move(note);
    return r;
}

// The error code doubles as the response's note, so the reason for a refusal is at hand without
// parsing the body.
HttpResponse problem(const board::Problem& p) { return json(p.status, board::errorBody(p), p.code); }
HttpResponse problem(int status, const std::string& code, const std::string& message) {
    return problem(board::Problem{status, code, message});
}

std::optional<std::int64_t> parseInt(std::string_view text) {
    std::int64_t v = 0;
    // The largest 64-bit value has 19 digits, so anything longer is refused before parsing.
    if (text.empty() || text.size() > 19) return std::nullopt;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text must be consumed: "12x" stops at the x and is refused, and a 19-digit number
    // past the 64-bit range fails through ec. A leading minus is accepted, so "-5" gives -5 and
    // callers check the range themselves.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

// "n" of the query within [low, high], `fallback` when absent; nullopt when malformed.
std::optional<int> countParam(const std::string& query, int low, int high, int fallback) {
    int n = fallback;
    std::string_view rest = query;
    while (!rest.empty()) {
        const std::size_t amp = rest.find('&');
        const std::string_view item = rest.substr(0, amp);
        // The last item has no '&' after it, so rest becomes empty and the loop ends. For
        // "a=1&n=7" the first pass skips "a=1" and the second reads 7.
        rest = amp == std::string_view::npos ? std::string_view{} : rest.substr(amp + 1);
        if (item.starts_with("n=")) {
            const std::optional<std::int64_t> v = parseInt(item.substr(2));
            // The range is checked on the 64-bit value, before the cast to int could cut it. One
            // bad "n" refuses the whole query; of several good ones the last wins.
            if (!v || *v < low || *v > high) return std::nullopt;
            n = static_cast<int>(*v);
        }
    }
    return n;
}

// Splits a path at its slashes, starting after the leading one: "/v1/boards/weekly/top" gives four
// parts. A trailing slash adds an empty part, so "/v1/runs/" has three and does not match the
// two-part "runs" operation.
std::vector<std::string> segments(const std::string& path) {
    std::vector<std::string> out;
    std::size_t at = 1;
    while (at <= path.size()) {
        const std::size_t slash = path.find('/', at);
        out.push_back(path.substr(at, slash == std::string::npos ? std::string::npos : slash - at));
        if (slash == std::string::npos) break;
        at = slash + 1;
    }
    return out;
}

// The signer of a request, once its signature, clock and nonce are good.
struct Signer {
    std::string player, nonce;
};

}  // namespace

// The limiters read options_ rather than the parameter, which has been moved from by then. This
// relies on options_ being declared before them in the class, since members are initialised in
// declaration order.
BoardApi::BoardApi(std::vector<RedisAddress> redis, ApiOptions options)
    : redis_(std::move(redis)),
      options_(std::move(options)),
      byPlayer_(options_.playerRate, options_.playerBurst),
      byAddress_(options_.addressRate, options_.addressBurst) {
    // Without a site, site_ stays empty and a path outside /v1/ is answered as an unknown
    // operation.
    if (options_.site) site_.emplace(*options_.site);
}

BoardApi::~BoardApi() = default;

RedisLink& BoardApi::link() {
    // One connection (or one per cluster node) for each I/O thread and API.
    thread_local std::map<const BoardApi*, std::unique_ptr<RedisLink>> links;
    // The map belongs to the thread, so no lock is needed; the key keeps several BoardApi objects
    // on one thread from sharing a connection.
    std::unique_ptr<RedisLink>& mine = links[this];
    if (!mine) mine = std::make_unique<RedisLink>(redis_);
    return *mine;
}

// Splits the target at the first '?' so that routing sees a bare path. The request itself is
// passed on whole, because the signature covers the target with its query.
HttpResponse BoardApi::handle(const HttpRequest& request) {
    const std::size_t q = request.target.find('?');
    const std::string path = request.target.substr(0, q);
    const std::string query = q == std::string::npos ? "" : request.target.substr(q + 1);
    if (!path.starts_with("/v1/")) {
        // Site files are served before the address limiter is asked, so loading a page does not
        // use up the allowance for /v1/ calls.
        if (site_ && (request.method == "GET" || request.method == "HEAD")) {
            if (std::optional<HttpResponse> file = site_->serve(request)) return *file;
            return problem(404, "not-found", "no such file");
        }
        return problem(404, "unknown-operation", "no such operation");
    }
    // A positive result is the number of seconds to wait and means the request is refused; it goes
    // out unchanged as Retry-After.
    if (const int wait = byAddress_.take(request.address); wait > 0) {
        HttpResponse r = problem(429, "rate-limited", "too many requests from this address");
        r.headers.push_back({"Retry-After", std::to_string(wait)});
        return r;
    }
    try {
        return route(request, path, query);
    } catch (const RedisError& e) {
        HttpResponse r = problem(503, "unavailable", "the board's storage cannot be reached");
        // The exception's text goes into the note alone; the body keeps the general message.
        r.note = std::string("unavailable: ") + e.what();
        r.headers.push_back({"Retry-After", "5"});
        return r;
    }
}

// Matches by method, number of parts and name. Unsigned reads return early; what falls through
// must be one of the four signed operations. RedisError is left to handle().
HttpResponse BoardApi::route(const HttpRequest& request, const std::string& path, const std::string& query) {
    const std::vector<std::string> parts = segments(path);  // "v1", ...
    const std::string& method = request.method;
    const std::int64_t now = unixNow();
    BoardStore store(link());

    if (method == "GET" && parts.size() == 2 && parts[1] == "health") {
        // healthy() catches RedisError itself, so an unreachable Redis gets this operation's own
        // 503 body instead of the general one.
        const bool ok = store.healthy();
        return json(ok ? 200 : 503,
                    ok ? R"({"ok":true,"redis":true})"
                       : R"({"ok":false,"redis":false,"error":"unavailable","message":"Redis cannot be reached"})",
                    ok ? "" : "unavailable");
    }
    if (method == "GET" && parts.size() >= 4 && parts[1] == "boards") {
        const std::string& board = parts[2];
        if (board != "alltime" && board != "weekly") return problem(404, "unknown-operation", "no such board");
        if (parts.size() == 4 && parts[3] == "top") {
            const std::optional<int> n = countParam(query, 1, 100, 10);
            if (!n) return problem(400, "bad-field", "n: must lie in 1..100");
            return json(200, board::toJson(store.top(board, *n, now)));
        }
        if (parts.size() == 5 && parts[3] == "around") {
            const std::optional<int> n = countParam(query, 0, 25, 5);
            if (!n) return problem(400, "bad-field", "n: must lie in 0..25");
            // The id must decode to a public key before it is used to look anything up on the
            // board.
            if (!board::publicKeyOf(parts[4])) return problem(400, "bad-field", "not a player id");
            return json(200, board::toJson(store.around(board, parts[4], *n, now)));
        }
        return problem(404, "unknown-operation", "no such operation");
    }
    if (method == "GET" && parts.size() == 3 && parts[1] == "players") {
        if (!board::publicKeyOf(parts[2])) return problem(400, "bad-field", "not a player id");
        const std::optional<board::PlayerEntry> entry = store.player(parts[2], now);
        if (!entry) return problem(404, "unknown-player", "no such player");
        return json(200, board::toJson(*entry));
    }
    const bool signIn = method == "POST" && parts.size() == 2 && parts[1] == "signin";
    const bool run = method == "POST" && parts.size() == 2 && parts[1] == "runs";
    const bool chest = method == "POST" && parts.size() == 2 && parts[1] == "chest";
    const bool status = method == "GET" && parts.size() == 3 && parts[1] == "reports";
    // Settled before the headers are read, so an unknown path is a 404 whether or not the request
    // is signed.
    if (!signIn && !run && !chest && !status) return problem(404, "unknown-operation", "no such operation");

    // Signed operations: who, when, and proof over the exact request.
    const std::string key = request.header("x-cf-key"), time = request.header("x-cf-time"),
                      nonce = request.header("x-cf-nonce"), signature = request.header("x-cf-signature");
    if (key.empty() || time.empty() || nonce.empty() || signature.empty())
        return problem(401, "bad-signature", "the request is not signed");
    // The X-CF-Key header is both the public key in text form and the player's id; the text is
    // what the store uses from here on.
    const std::optional<std::string> publicKey = board::publicKeyOf(key);
    const std::optional<std::int64_t> when = parseInt(time);
    if (!publicKey || !when || !board::isNonce(nonce))
        return problem(401, "bad-signature", "malformed X-CF-Key, X-CF-Time or X-CF-Nonce");
    // The time goes in as the text that was sent, not as the parsed number: the signed bytes must
    // match exactly, and "0100" and "100" parse alike.
    if (!board::signatureValid(*publicKey, signature,
                               board::signingString(method, request.target, time, nonce, request.body)))
        return problem(401, "bad-signature", "the signature does not match the request");
    // Both ends are allowed: with a skew of 120 s and a clock at 1000, times from 880 to 1120
    // pass.
    if (*when < now - board::kClockSkewSeconds || *when > now + board::kClockSkewSeconds)
        return problem(401, "stale", "the request's time is more than 120 s from the board's clock");
    // Counted after the signature check, so a request that merely names a player's key cannot use
    // up that player's allowance.
    if (const int wait = byPlayer_.take(key); wait > 0) {
        HttpResponse r = problem(429, "rate-limited", "too many requests from this player");
        r.headers.push_back({"Retry-After", std::to_string(wait)});
        return r;
    }
    // Call it with a refusal only: whatever is not Replayed, Ok included, would be reported as an
    // unknown player.
    const auto refusedAdmission = [](Admission a) {
        return a == Admission::Replayed ? problem(409, "replayed", "this nonce was used already")
                                        : problem(401, "unknown-player", "sign in first");
    };

    if (signIn) {
        const board::Parsed<board::SignIn> parsed = board::parseSignIn(request.body);
        if (!parsed.value) return problem(parsed.problem);
        const BoardStore::SignInResult result = store.signIn(key, nonce, parsed.value->name, now);
        if (result.admission != Admission::Ok) return refusedAdmission(result.admission);
        const std::string body = std::string(R"({"player":")") + key + R"(","name":")" + parsed.value->name +
                                 R"(","created":)" + (result.created ? "true" : "false") + "}";
        return json(200, body, result.created ? "created" : "renamed");
    }
    if (status) {
        if (!board::isReportId(parts[2])) return problem(400, "bad-field", "not a report id");
        // A status poll spends its nonce too, so each poll has to be signed with a new one.
        const Admission a = store.admit(key, nonce);
        if (a != Admission::Ok) return refusedAdmission(a);
        // The lookup is under the signer's own id, so another player's report id is answered as
        // not found.
        const std::optional<board::ReportStatus> found = store.reportStatus(key, parts[2]);
        if (!found) return problem(404, "unknown-report", "no such report from this player");
        return json(200, board::toJson(*found));
    }
    Job job;
    job.player = key;
    // For a report seen before, the store queues the first arrival time instead of this one.
    job.received = now;
    if (run) {
        board::Parsed<board::RunReport> parsed = board::parseRunReport(request.body);
        if (!parsed.value) return problem(parsed.problem);
        // The recording must be whole before it is accepted; reading and flying it wait for a verifier.
        if (const board::Problem bad = checkSentReplay(parsed.value->replay); bad.status != 0) return problem(bad);
        job.kind = "run";
        // Copied before the report is moved into the job on the next line, which would leave the
        // id unspecified.
        job.rid = parsed.value->id;
        job.run = std::move(*parsed.value);
    } else {
        const board::Parsed<board::ChestReport> parsed = board::parseChestReport(request.body);
        if (!parsed.value) return problem(parsed.problem);
        job.kind = "chest";
        job.rid = parsed.value->id;
        job.chestPoints = parsed.value->points;
    }
    const BoardStore::Received received = store.receive(key, nonce, job);
    if (received.admission != Admission::Ok) return refusedAdmission(received.admission);
    // 202 means newly queued. A resend gets 200 with the report's present state, which may already
    // be credited or refused.
    return json(received.fresh ? 202 : 200, board::toJson(received.status), received.fresh ? "queued" : "resent");
}

}  // namespace cf::server
