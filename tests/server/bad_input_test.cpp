// Requests no game sends: each gets its 4xx with one error body and one access-log
// line, and the server goes on serving.
#include <sstream>

#include "board/base64url.h"
#include "server/support/board_test.h"

namespace cf::test {
namespace {

using nlohmann::json;

// Compresses first and cuts after, so keep counts compressed bytes. The default npos keeps the
// whole stream, and a keep beyond the end changes nothing, because substr stops there.
std::string zlibBase64(const std::string& bytes, std::size_t keep = std::string::npos) {
    return board::base64url(zlibOf(bytes).substr(0, keep));
}

// The other fields hold plausible values and the id is fresh, so the answer to such a body turns
// on the replay alone.
std::string runWithReplay(const std::string& replayBase64) {
    return json{
        {"id", board::randomHex32()}, {"level", 1}, {"ship", 0}, {"colour", 0}, {"points", 25}, {"outcome", "cleared"},
        {"replay", replayBase64}}
        .dump();
}

// Counts newlines, so a last line that has not been ended yet is not counted.
std::size_t lines(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

class BadInput : public BoardTest {};

TEST_F(BadInput, EachIsRefusedWithItsCodeAndTheServerKeepsServing) {
    const Recorded& run = recording({1, 0, 0, {}});
    const board::KeyPair pilot = playerKeys('q'), mallory = playerKeys('m'), stranger = playerKeys('s');
    BoardClient client = board_->client();
    ASSERT_EQ(signIn(client, pilot, "Pilot-Q").status, 200);
    ASSERT_EQ(signIn(client, mallory, "Mallory").status, 200);
    // Spend this nonce once in a correctly signed request. The 404 shows that the request got past
    // the signature check to the lookup of a report nobody sent, so the "replayed nonce" case
    // below repeats a nonce the server has already seen.
    const std::string usedNonce = board::randomHex32();
    ASSERT_EQ(
        client.signedRequest(pilot, "GET", "/v1/reports/" + board::randomHex32(), "", std::nullopt, usedNonce).status,
        404);
    // Taken after the sign-ins and the nonce request, so that only the requests below are counted
    // against the log.
    const std::size_t logBefore = lines(board_->server().out());

    // The request is kept as a function and sent from the loop, not while the table is built. That
    // keeps the access log in table order, which the check at the end indexes by.
    struct Case {
        const char* what;
        std::function<Answer()> send;
        int status;
        std::string code;
    };
    // 600 KiB of text that is not JSON either: the expected 413 means that the size is judged
    // before the body is parsed.
    const std::string bigBody(600 * 1024, 'x');
    // The base64 is well formed but the zlib stream inside stops after 2000 bytes. The recording
    // must compress to more than that, or nothing would be cut.
    const std::string truncated = zlibBase64(run.file, 2000);
    // 64 MiB of one repeated byte shrinks about a thousandfold, so this body is far smaller than
    // bigBody and it is the inflated size that is too large.
    const std::string bomb = zlibBase64(std::string(64u << 20, '\n'));
    const std::string notAReplay = zlibBase64("hello, board\n");
    // Cut before compressing, unlike truncated above: the zlib stream is complete and only the
    // recording's text lacks its second half.
    const std::string cutReplay = zlibBase64(run.file.substr(0, run.file.size() / 2));
    // The client and the key are captured by reference and must outlive the table; the path and
    // body are copied, since most callers pass temporaries. Signing happens when the function
    // runs, so the timestamp is not stale by the time a case is sent.
    const auto signedPost = [&](const board::KeyPair& k, const std::string& path, const std::string& body) {
        return [&client, &k, path, body] { return client.signedRequest(k, "POST", path, body); };
    };
    const Case cases[] = {
        {"malformed JSON", signedPost(pilot, "/v1/signin", "{\"name\":"), 400, "bad-json"},
        {"not an object", signedPost(pilot, "/v1/runs", "[1,2,3]"), 400, "bad-json"},
        {"deep nesting", signedPost(pilot, "/v1/runs", std::string(5000, '[') + std::string(5000, ']')), 400,
         "bad-json"},
        {"oversized body", signedPost(pilot, "/v1/runs", bigBody), 413, "too-large"},
        {"truncated recording", signedPost(pilot, "/v1/runs", runWithReplay(truncated)), 422, "bad-replay"},
        {"a recording cut in half", signedPost(pilot, "/v1/runs", runWithReplay(cutReplay)), 422, "bad-replay"},
        {"decompression bomb", signedPost(pilot, "/v1/runs", runWithReplay(bomb)), 413, "too-large"},
        {"not a recording", signedPost(pilot, "/v1/runs", runWithReplay(notAReplay)), 422, "bad-replay"},
        {"replay not base64", signedPost(pilot, "/v1/runs", runWithReplay("!!!")), 400, "bad-field"},
        {"unsigned", [&] { return client.request("POST", "/v1/runs", runWithReplay(notAReplay)); }, 401,
         "bad-signature"},
        {"signed by another key",
         [&] {
             // The key it claims belongs to a signed-in player, so the refusal has to come from
             // the signature and not from an unknown player.
             board::KeyPair forged = mallory;
             forged.publicKey = pilot.publicKey;  // claims to be the pilot, signs with mallory's key
             return client.signedRequest(forged, "POST", "/v1/chest",
                                         json{{"id", board::randomHex32()}, {"points", 150}}.dump());
         },
         401, "bad-signature"},
        {"old timestamp",
         [&] { return client.signedRequest(pilot, "POST", "/v1/signin", R"({"name":"Pilot-Q"})", unixNow() - 600); },
         401, "stale"},
        {"future timestamp",
         [&] { return client.signedRequest(pilot, "POST", "/v1/signin", R"({"name":"Pilot-Q"})", unixNow() + 600); },
         401, "stale"},
        {"replayed nonce",
         [&] {
             // The report id is new, so the path differs from the first request and the nonce is
             // the only thing repeated.
             return client.signedRequest(pilot, "GET", "/v1/reports/" + board::randomHex32(), "", std::nullopt,
                                         usedNonce);
         },
         409, "replayed"},
        {"name with a control character", signedPost(pilot, "/v1/signin", R"({"name":"Pilot\u0007Q"})"), 422,
         "bad-name"},
        {"name with a right-to-left mark", signedPost(pilot, "/v1/signin", R"({"name":"Pilot\u200fQ"})"), 422,
         "bad-name"},
        {"name with a right-to-left override", signedPost(pilot, "/v1/signin", "{\"name\":\"Pi\xe2\x80\xaelot\"}"), 422,
         "bad-name"},
        {"unknown player",
         signedPost(stranger, "/v1/chest", json{{"id", board::randomHex32()}, {"points", 150}}.dump()), 401,
         "unknown-player"},
        {"chest out of range",
         signedPost(pilot, "/v1/chest", json{{"id", board::randomHex32()}, {"points", 5000}}.dump()), 400, "bad-field"},
        {"unknown operation", [&] { return client.request("GET", "/v1/frobnicate"); }, 404, "unknown-operation"},
        {"unknown method", [&] { return client.request("DELETE", "/v1/runs"); }, 404, "unknown-operation"},
        {"unknown board", [&] { return client.request("GET", "/v1/boards/daily/top"); }, 404, "unknown-operation"},
        {"bad count", [&] { return client.request("GET", "/v1/boards/alltime/top?n=1000"); }, 400, "bad-field"},
        {"bad player id", [&] { return client.request("GET", "/v1/players/..%2F..%2Fetc"); }, 400, "bad-field"},
        {"not HTTP", [&] { return client.raw("HELLO THERE\r\n\r\n"); }, 400, "bad-request"},
        {"header flood",
         [&] { return client.raw("GET /v1/health HTTP/1.1\r\nX-A: " + std::string(20000, 'a') + "\r\n\r\n"); }, 431,
         "too-large"},
    };
    // Counts what this test sends from here on: two requests for each of the 26 cases and two
    // after the loop, 54 in all.
    std::size_t requests = 0;
    for (const Case& c : cases) {
        const Answer a = c.send();
        ++requests;
        EXPECT_EQ(a.status, c.status) << c.what << ": " << a.body;
        EXPECT_EQ(errorCode(a), c.code) << c.what << ": " << a.body;
        // Besides showing that the server survived the case, this puts exactly one line between
        // the log lines of neighbouring cases.
        const Answer health = client.request("GET", "/v1/health");
        ++requests;
        EXPECT_EQ(health.status, 200) << "after " << c.what;
    }
    // Nothing of that reached the queue or the board.
    EXPECT_EQ(playerEntry(client, pilot)["pending"], 0);
    EXPECT_TRUE(parsed(client.request("GET", "/v1/boards/alltime/top"))["entries"].empty());
    // The player entry and the board read just above.
    requests += 2;
    // One access-log line per request, each with its status.
    const std::string log = board_->server().out();
    EXPECT_EQ(lines(log) - logBefore, requests) << log;
    std::istringstream logLines(log);
    std::vector<std::string> all;
    for (std::string line; std::getline(logLines, line);) all.push_back(line);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Case i sits at logBefore + 2 * i with its health check right after it: the oversized
        // body is case 3, so its line is logBefore + 6 and must hold " 413 ". The spaces keep the
        // status from matching inside a longer number, and at() throws if the log is too short.
        const std::string& line = all.at(logBefore + 2 * i);
        EXPECT_NE(line.find(" " + std::to_string(cases[i].status) + " "), std::string::npos) << line;
    }
}

TEST_F(BadInput, TooManyRequestsFromOnePlayerAreRateLimited) {
    board_->killServer(SIGTERM);
    // Destroy the old fixture before building the new one. Assigning make_unique directly would
    // construct the second while the first still existed.
    board_ = nullptr;
    board_ = std::make_unique<BoardFixture>(std::vector<std::string>{"--player-rate", "1"});
    const board::KeyPair pilot = playerKeys('r');
    BoardClient client = board_->client();
    ASSERT_EQ(signIn(client, pilot, "Rapid").status, 200);
    int limited = 0;
    std::string retryAfter;
    for (int i = 0; i < 10; ++i) {
        // Each request has a new id and is properly signed, so a 429 can only be about the rate.
        // Those let through are not checked further.
        const Answer a = client.signedRequest(pilot, "GET", "/v1/reports/" + board::randomHex32(), "");
        if (a.status == 429) {
            ++limited;
            // A 429 without the header leaves this empty, and the check after the loop then fails
            // if it was the last one.
            retryAfter = a.headers.count("retry-after") ? a.headers.at("retry-after") : "";
            EXPECT_EQ(errorCode(a), "rate-limited");
        }
    }
    // The bound leaves room for a slow machine: of 10 requests, 2 from the burst and 3 more over
    // three seconds of refill still leave 5 refused.
    EXPECT_GE(limited, 5);  // a burst of 2, then 1 a second
    EXPECT_FALSE(retryAfter.empty());
    EXPECT_EQ(client.request("GET", "/v1/health").status, 200);  // the board itself is not limited by it
}

}  // namespace
}  // namespace cf::test
