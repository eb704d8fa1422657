// The board client against a scripted board: the outbox outlives a kill and goes
// out in order, a resend is the same report, the board's answers that do not take
// a report keep it, and every request is signed as the board checks it.
#include <gtest/gtest.h>
#include <sodium.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <set>

#include "board/board_fixture.h"
#include "board_client/board_outbox.h"
#include "engine/store/sqlite_store.h"

namespace cf::test {
namespace {

// Gives a field back as JSON text, so a number reads 101 but a string keeps its quotes: "fell"
// comes back as six characters. A missing field gives an empty string.
std::string field(const std::string& body, const char* name) {
    // The false turns exceptions off: a malformed body becomes a discarded value, which is not an
    // object, and the result is empty.
    const auto json = nlohmann::json::parse(body, nullptr, false);
    return json.is_object() && json.contains(name) ? json[name].dump() : "";
}

TEST(BoardClient, TheOutboxOutlivesAKillAndGoesOutInTheOrderTheReportsWereMade) {
    TempDir dir;
    const std::filesystem::path database = dir.path() / SqliteStore::kFileName;
    const std::string dead = deadBoardUrl();
    // A game that makes five chest reports while the board is away and is killed.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // SIGKILL runs no destructors, so a report survives only if queueChest had already put it
        // in the database before returning.
        board::BoardClient client(clientOptions(dead, database));
        for (int points = 101; points <= 105; ++points) client.queueChest(points);
        ::raise(SIGKILL);
        ::_exit(0);  // not reached
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Makes sure the child died by the signal after its five calls and not from an earlier crash
    // or a normal exit.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    HttpDouble board(acceptingBoard);
    board::BoardClient client(clientOptions(board.url(), database));
    // This process has queued nothing itself, so the five reports can only have come from the
    // file.
    EXPECT_EQ(client.unsentReports(), 5u);
    ASSERT_TRUE(board.waitFor(5, "/v1/chest"));
    ASSERT_TRUE(eventually([&] { return client.unsentReports() == 0; }));
    std::vector<std::string> points;
    std::set<std::string> ids;
    for (const SeenRequest& request : board.requests()) {
        if (request.path != "/v1/chest") continue;
        points.push_back(field(request.body, "points"));
        ids.insert(field(request.body, "id"));
    }
    // Comparing the whole list checks order and number together: a report sent twice or out of
    // turn would fail it.
    EXPECT_EQ(points, (std::vector<std::string>{"101", "102", "103", "104", "105"}));
    EXPECT_EQ(ids.size(), 5u);
    EXPECT_EQ(board.requests().front().path, "/v1/signin") << "the key is registered before the first report";
}

TEST(BoardClient, AResendIsTheSameReportWithTheSameIdUnderAFreshSignature) {
    TempDir dir;
    // Declared before the board because the handler keeps a reference to it and must not outlive
    // it.
    int runsSeen = 0;
    HttpDouble board([&](const SeenRequest& request) {
        // The path is tested first, so a sign-in does not use up the single refusal: the first run
        // gets 503 and later ones are accepted.
        if (request.path == "/v1/runs" && runsSeen++ == 0)
            return ScriptedAnswer{503, R"({"error":"unavailable","message":"busy"})"};
        return acceptingBoard(request);
    });
    board::BoardClient client(clientOptions(board.url(), dir.path() / SqliteStore::kFileName));
    ASSERT_TRUE(client.queueRun({2, 0, 0, 4, "fell"}, "colourflight replay 1\nframes 0\n"));
    ASSERT_TRUE(board.waitFor(2, "/v1/runs"));
    ASSERT_TRUE(eventually([&] { return client.unsentReports() == 0; }));
    std::vector<SeenRequest> runs;
    for (const SeenRequest& request : board.requests())
        if (request.path == "/v1/runs") runs.push_back(request);
    // Exactly two: the refused send and its resend. A third would mean the client went on after
    // being accepted.
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].body, runs[1].body);
    EXPECT_EQ(field(runs[0].body, "id").size(), 34u);  // 32 hex in quotes
    // The nonce is part of the signed message, so a new one means the resend was signed again and
    // not replayed from stored headers.
    EXPECT_NE(runs[0].headers.at("x-cf-nonce"), runs[1].headers.at("x-cf-nonce"));
    EXPECT_EQ(field(runs[0].body, "points"), "4");
    EXPECT_EQ(field(runs[0].body, "outcome"), "\"fell\"");
    EXPECT_EQ(inflatedReplay(runs[0].body), "colourflight replay 1\nframes 0\n");
}

// Checks a request's signature the way the board does, with libsodium alone.
bool signedAsTheBoardChecksIt(const SeenRequest& request) {
    // A header that was not sent reads as empty text, which fails the length checks below instead
    // of throwing.
    const auto header = [&](const char* name) { return request.headers.count(name) ? request.headers.at(name) : ""; };
    unsigned char key[crypto_sign_PUBLICKEYBYTES], signature[crypto_sign_BYTES];
    std::size_t keyLength = 0, signatureLength = 0;
    const std::string keyText = header("x-cf-key"), signatureText = header("x-cf-signature");
    // The length is compared as well because the decoder accepts shorter text: an empty header
    // decodes without error to 0 bytes, not the 32 of a public key.
    if (sodium_base642bin(key, sizeof key, keyText.data(), keyText.size(), nullptr, &keyLength, nullptr,
                          sodium_base64_VARIANT_URLSAFE_NO_PADDING) != 0 ||
        keyLength != sizeof key)
        return false;
    // An Ed25519 signature is 64 bytes, which is 86 characters in this unpadded form.
    if (sodium_base642bin(signature, sizeof signature, signatureText.data(), signatureText.size(), nullptr,
                          &signatureLength, nullptr, sodium_base64_VARIANT_URLSAFE_NO_PADDING) != 0 ||
        signatureLength != sizeof signature)
        return false;
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(request.body.data()), request.body.size());
    // Two hex digits a byte and the closing zero: 65 characters for the 32 bytes of SHA-256.
    char hex[2 * sizeof digest + 1];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    // Six parts joined by line breaks, with none at the end and the body's hash in lower-case hex.
    // The client must sign exactly these bytes, so a changed order or separator breaks every
    // request.
    const std::string message = "CF1\n" + request.method + "\n" + request.path + "\n" + header("x-cf-time") + "\n" +
                                header("x-cf-nonce") + "\n" + hex;
    return crypto_sign_verify_detached(signature, reinterpret_cast<const unsigned char*>(message.data()),
                                       message.size(), key) == 0;
}

TEST(BoardClient, EveryReportAndTheSignInAreSignedOverMethodPathTimeNonceAndBody) {
    // sodium_init gives 1 when the library is already set up, so 0 and 1 both pass and -1 is the
    // failure.
    ASSERT_GE(sodium_init(), 0);
    TempDir dir;
    HttpDouble board(acceptingBoard);
    board::BoardClient client(clientOptions(board.url(), dir.path() / SqliteStore::kFileName));
    client.queueChest(150);
    ASSERT_TRUE(client.queueRun({3, 2, 4, 30, "cleared"}, "a recording"));
    ASSERT_TRUE(board.waitFor(2, "/v1/"));
    ASSERT_TRUE(eventually([&] { return client.unsentReports() == 0; }));
    const std::vector<SeenRequest> requests = board.requests();
    // One sign-in, one chest and one run. The outbox is empty by now, so no further report is on
    // its way.
    ASSERT_EQ(requests.size(), 3u);
    const board::KeyPair keys = fixedKeys();
    for (const SeenRequest& request : requests) {
        SCOPED_TRACE(request.path);
        EXPECT_TRUE(signedAsTheBoardChecksIt(request));
        EXPECT_EQ(request.headers.at("x-cf-key"), board::playerIdOf(keys.publicKey));
        // The time can be compared exactly because the test's options give the client a fixed
        // clock.
        EXPECT_EQ(request.headers.at("x-cf-time"), std::to_string(kFixedUnixTime));
        EXPECT_EQ(request.headers.at("x-cf-nonce").size(), 32u);
        // One space at the end leaves the JSON's meaning alone but changes its hash, so this shows
        // that the signature covers the body's exact bytes.
        SeenRequest tampered = request;
        tampered.body += " ";
        EXPECT_FALSE(signedAsTheBoardChecksIt(tampered)) << "the check can fail";
    }
    // substr(6) skips "Pilot-", so a name such as Pilot-ABCD must give a body holding that name
    // and nothing else.
    EXPECT_EQ(requests[0].body, R"({"name":"Pilot-)" + client.name().substr(6) + R"("})");
}

// What the board answers, and whether the report is still kept afterwards.
struct AnswerCase {
    const char* what;
    ScriptedAnswer answer;
    // True means the client holds the report and sends it again; false means it lets the report go
    // after one answer.
    bool kept;
};

// The status alone does not decide: a 200 without a readable answer and a 202 naming another id
// both keep the report. A 422 or 413 judges the report itself, so sending it again would not help.
TEST(BoardClient, OnlyTheBoardsWordThatItHasTheReportOrThatTheReportIsBadLetsItGo) {
    const AnswerCase cases[] = {
        {"garbage instead of HTTP", {0, "", false, "\x01\x02 not http at all\r\n\r\n"}, true},
        {"200 with garbage", {200, "<html>hello</html>"}, true},
        {"202 for another report", {202, R"({"id":"00000000000000000000000000000000","status":"queued"})"}, true},
        {"500", {500, R"({"error":"unavailable","message":"down"})"}, true},
        {"429", {429, R"({"error":"rate-limited","message":"slow down"})"}, true},
        {"422 bad-replay", {422, R"({"error":"bad-replay","message":"no run"})"}, false},
        {"413 too-large", {413, R"({"error":"too-large","message":"big"})"}, false},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        // Sign-in is answered normally in each case, since no report goes out before it and the
        // scripted answer would not be reached.
        HttpDouble board([&](const SeenRequest& request) {
            return request.path == "/v1/signin" ? acceptingBoard(request) : c.answer;
        });
        Log boardLog;
        CapturedLog log(boardLog);
        board::BoardClient client(clientOptions(board.url(), dir.path() / SqliteStore::kFileName, &boardLog));
        ASSERT_TRUE(client.queueRun({1, 0, 0, 2, "obstacle"}, "a recording"));
        // Two attempts seen: the first answer was read and acted on.
        ASSERT_TRUE(board.waitFor(c.kept ? 2 : 1, "/v1/runs"));
        if (c.kept) {
            // Still one after a second attempt: the resend is the same entry and not a copy added
            // to the outbox.
            EXPECT_EQ(client.unsentReports(), 1u);
        } else {
            ASSERT_TRUE(eventually([&] { return client.unsentReports() == 0; }));
            client.pump();  // the worker's line reaches the log on the main thread
            // Letting a report go costs the player a result, so it is told once in the log, unlike
            // an ordinary acceptance.
            ASSERT_EQ(log.lines().size(), 1u);
            EXPECT_TRUE(log.lines()[0].starts_with("Board: report ")) << log.lines()[0];
        }
    }
}

TEST(BoardClient, ASignInAnswerThatIsNotTheBoardsWordForThisKeyLeavesThePlayerSignedOut) {
    // Valid JSON is not enough: the player must be a string and must be this client's own id. The
    // number, the other name and the array parse well and are still refused.
    const char* const answers[] = {R"({"player":5})", R"({"player":"someone-else"})", "[1,2]", "not json", ""};
    for (const char* answer : answers) {
        SCOPED_TRACE(answer);
        TempDir dir;
        HttpDouble board([&](const SeenRequest&) { return ScriptedAnswer{200, answer}; });
        board::BoardClient client(clientOptions(board.url(), dir.path() / SqliteStore::kFileName));
        // A list instead of a flag, so a callback that came twice before the check would show.
        std::vector<bool> results;
        client.authenticate([&](bool success, const std::string&) { results.push_back(success); });
        client.queueChest(120);
        ASSERT_TRUE(eventually([&] {
            client.pump();
            return !results.empty();
        }));
        EXPECT_EQ(results, std::vector<bool>{false});
        EXPECT_FALSE(client.isSignedIn());
        // A 200 that does not name this key counts as a failed attempt, so sign-in is tried again
        // instead of being given up.
        ASSERT_TRUE(board.waitFor(2, "/v1/signin")) << "tried again";
        EXPECT_EQ(client.unsentReports(), 1u);
        // The chest queued above must not go out while the player is signed out, so sign-in is the
        // one path the board sees.
        for (const SeenRequest& request : board.requests()) EXPECT_EQ(request.path, "/v1/signin");
    }
}

}  // namespace
}  // namespace cf::test
