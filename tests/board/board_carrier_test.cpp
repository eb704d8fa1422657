// The board client on a carrier that answers between frames, as the browser's page
// does (no thread: the test is the page, handing answers back when it likes). The
// client's order, resends and waits are the same as on the desktop's worker.
#include <gtest/gtest.h>

#include <map>

#include "board/board_fixture.h"
#include "engine/store/sqlite_store.h"

namespace cf::test {
namespace {

// As long as a real player id, and the same text the sign-in answer must name for the client to
// count as signed in.
const std::string kPlayer(board::kPlayerIdLength, 'A');

// Stands in for the page with no thread or network: it notes what the client asks for, and the
// test decides when to answer.
class PageLikeCarrier final : public board::BoardCarrier {
public:
    std::string playerId() const override { return kPlayer; }
    std::string defaultName() const override { return "Pilot-TEST"; }
    void packReplay(std::string replayText, std::function<void(std::string)> done) override {
        // The callback is kept instead of called, so the test can look at the client while a
        // recording is still being packed.
        packing.emplace_back(std::move(replayText), std::move(done));
    }
    void start(board::BoardClient& client) override { started = &client; }
    void wake() override { ++wakes; }
    void stop() override { started = nullptr; }

    std::vector<std::pair<std::string, std::function<void(std::string)>>> packing;
    board::BoardClient* started = nullptr;
    int wakes = 0;
};

board::HttpAnswer answer(int status, const std::string& body) { return {status, body, "", 0}; }

// Both parse and at throw on a malformed body or a missing id, which fails the test at once
// instead of answering with a wrong id.
std::string idOf(const std::string& body) { return nlohmann::json::parse(body).at("id"); }

TEST(BoardCarrier, ACarrierAnsweringBetweenFramesSignsInSendsOldestFirstAndWaitsOutAFailure) {
    TempDir dir;
    auto carrier = std::make_shared<PageLikeCarrier>();
    board::BoardClientOptions options;
    options.carrier = carrier;
    options.database = dir.path() / SqliteStore::kFileName;
    // An hour is far longer than the test takes, so a resend can come only from the time the test
    // passes in, never from the real clock moving on.
    options.firstRetry = std::chrono::hours(1);
    board::BoardClient client(std::move(options));
    ASSERT_TRUE(client.usable());
    EXPECT_EQ(carrier->started, &client);
    EXPECT_EQ(client.name(), "Pilot-TEST");

    // A chest report needs no packing, so it counts as unsent straight away, while the run queued
    // next joins it once its packed text is handed back.
    client.queueChest(150);
    EXPECT_TRUE(client.queueRun({3, 1, 2, 40, "cleared"}, "the replay file"));
    ASSERT_EQ(carrier->packing.size(), 1u);
    EXPECT_EQ(carrier->packing[0].first, "the replay file");
    EXPECT_EQ(client.unsentReports(), 1u) << "the run waits for its recording to be packed";
    // Plays the page finishing its work: the text given here is what the run's report must later
    // carry in its replay field.
    carrier->packing[0].second("cGFja2Vk");
    EXPECT_EQ(client.unsentReports(), 2u);

    // One fixed moment serves the whole exchange, so what is due depends on the client's state and
    // not on how fast the test runs.
    const auto now = board::BoardClock::now();
    board::BoardClock::time_point askAgain;
    // Sign-in comes out first although two reports are already waiting.
    auto signIn = client.nextExchange(now, askAgain);
    ASSERT_TRUE(signIn);
    EXPECT_EQ(signIn->purpose, board::BoardExchange::Purpose::SignIn);
    EXPECT_EQ(signIn->path, "/v1/signin");
    EXPECT_TRUE(signIn->sign);
    EXPECT_NE(signIn->body.find("Pilot-TEST"), std::string::npos);
    client.exchanged(*signIn, answer(200, nlohmann::json{{"player", kPlayer}, {"name", "Pilot-TEST"}}.dump()));
    EXPECT_TRUE(client.isSignedIn());

    auto chest = client.nextExchange(now, askAgain);
    ASSERT_TRUE(chest);
    EXPECT_EQ(chest->path, "/v1/chest") << "the oldest report first";
    EXPECT_TRUE(chest->sign);
    // A 503 does not take the report, so the chest stays at the head of the queue and the run
    // behind it is not offered in its place.
    client.exchanged(*chest, answer(503, R"({"error":"unavailable","message":"later"})"));
    EXPECT_FALSE(client.nextExchange(now, askAgain)) << "a failure is waited out";
    // The client must name a real later moment. The clock's maximum would mean it is waiting for
    // new work, and the report would stay unsent.
    EXPECT_GT(askAgain, now);
    EXPECT_NE(askAgain, board::BoardClock::time_point::max());

    // Passing back the moment the client named makes the wait pass without sleeping.
    auto again = client.nextExchange(askAgain, askAgain);
    ASSERT_TRUE(again);
    // The body holds the report's id, so equal bodies mean the board can recognise the resend as
    // one it has already seen.
    EXPECT_EQ(again->body, chest->body) << "a resend is the same report";
    // The 202 must name the id of the report just sent, which is why it is read back out of the
    // body.
    client.exchanged(*again, answer(202, nlohmann::json{{"id", idOf(again->body)}, {"status", "queued"}}.dump()));
    EXPECT_EQ(client.unsentReports(), 1u);

    // Asked at the original moment, before the retry time: the accepted chest has ended the wait,
    // so the run is due at once.
    auto run = client.nextExchange(now, askAgain);
    ASSERT_TRUE(run);
    EXPECT_EQ(run->path, "/v1/runs");
    const auto body = nlohmann::json::parse(run->body);
    EXPECT_EQ(body.at("replay"), "cGFja2Vk");
    EXPECT_EQ(body.at("level"), 3);
    EXPECT_EQ(body.at("points"), 40);
    client.exchanged(*run, answer(202, nlohmann::json{{"id", idOf(run->body)}, {"status", "queued"}}.dump()));
    EXPECT_EQ(client.unsentReports(), 0u);
    EXPECT_FALSE(client.nextExchange(now, askAgain));
    EXPECT_EQ(askAgain, board::BoardClock::time_point::max()) << "nothing to do until new work";
}

TEST(BoardCarrier, ARecordingThePageCannotPackIsNoReportAndOneLine) {
    TempDir dir;
    auto carrier = std::make_shared<PageLikeCarrier>();
    Log log;
    CapturedLog captured(log);
    board::BoardClientOptions options;
    options.carrier = carrier;
    options.database = dir.path() / SqliteStore::kFileName;
    options.log = &log;
    board::BoardClient client(std::move(options));
    client.queueRun({1, 0, 0, 25, "cleared"}, "the replay file");
    ASSERT_EQ(carrier->packing.size(), 1u);
    // Empty text is how the carrier says that packing failed. The client must drop the run and log
    // one line instead of queueing a report without its recording.
    carrier->packing[0].second("");
    EXPECT_EQ(client.unsentReports(), 0u);
    ASSERT_EQ(captured.lines().size(), 1u);
    EXPECT_NE(captured.lines()[0].find("could not be compressed"), std::string::npos) << captured.lines()[0];
}

// An empty player id means there is no key to sign with, so start must not be called; the carrier
// fails the test if it is.
TEST(BoardCarrier, ACarrierWithoutAKeyLeavesTheClientUnusedAndNeverStarted) {
    struct Keyless final : board::BoardCarrier {
        std::string playerId() const override { return ""; }
        std::string defaultName() const override { return ""; }
        void packReplay(std::string, std::function<void(std::string)>) override {}
        void start(board::BoardClient&) override { ADD_FAILURE() << "started without a key"; }
        void wake() override {}
        void stop() override {}
    };
    TempDir dir;
    board::BoardClientOptions options;
    options.carrier = std::make_shared<Keyless>();
    options.database = dir.path() / SqliteStore::kFileName;
    board::BoardClient client(std::move(options));
    EXPECT_FALSE(client.usable());
    // This carrier never calls back from packReplay, so a run would not show in the unsent count
    // anyway. The false result is what shows the refusal.
    EXPECT_FALSE(client.queueRun({1, 0, 0, 25, "cleared"}, "x"));
    // A chest skips packing and would be counted at once if accepted, so the zero below shows that
    // it was turned away.
    client.queueChest(150);
    EXPECT_EQ(client.unsentReports(), 0u);
}

}  // namespace
}  // namespace cf::test
