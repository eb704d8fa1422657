// SIGKILL of the server, of Redis and of a verifier while reports come in: nothing
// acknowledged is lost, nothing is counted twice. The player resends every report
// the board did not acknowledge, as the game's outbox does.
#include <signal.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "server/support/board_test.h"

namespace cf::test {
namespace {

using nlohmann::json;

constexpr int kReports = 40;

// Chest reports (credited without a flight, every one with a chest wait of 0) sent
// in order from a thread, each resent until the board acknowledges it.
class Sender {
public:
    Sender(int port, const board::KeyPair& keys) : port_(port), keys_(keys) {
        for (int i = 0; i < kReports; ++i) {
            ids_.push_back(board::randomHex32());
            points_.push_back(100 + (i * 37) % 200);
        }
        thread_ = std::thread([this] { run(); });
    }
    ~Sender() {
        if (thread_.joinable()) thread_.join();
    }
    int acknowledged() const { return acknowledged_; }
    int failures() const { return failures_; }
    void join() { thread_.join(); }
    std::int64_t expectedTotal() const {
        std::int64_t sum = 0;
        for (int p : points_) sum += p;
        return sum;
    }
    const std::vector<std::string>& ids() const { return ids_; }

private:
    void run() {
        BoardClient client(port_);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        for (int i = 0; i < kReports && std::chrono::steady_clock::now() < deadline;) {
            const Answer a = client.signedRequest(
                keys_, "POST", "/v1/chest",
                json{{"id", ids_[static_cast<std::size_t>(i)]}, {"points", points_[static_cast<std::size_t>(i)]}}
                    .dump());
            if (a.status == 200 || a.status == 202) {
                ++acknowledged_;
                ++i;
            } else {
                ++failures_;  // no answer, or 503 while Redis is away: the outbox tries again
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        }
    }
    int port_;
    board::KeyPair keys_;
    std::vector<std::string> ids_;
    std::vector<int> points_;
    std::atomic<int> acknowledged_{0}, failures_{0};
    std::thread thread_;
};

void waitFor(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

class Faults : public BoardTest {
protected:
    void expectEveryReportCreditedOnce(const Sender& sender, const board::KeyPair& keys) {
        board_->verify({"--chest-wait-s", "0", "--claim-idle-ms", "0"});
        BoardClient client = board_->client();
        for (const std::string& rid : sender.ids()) EXPECT_EQ(statusOf(client, keys, rid)["status"], "credited") << rid;
        const json entry = playerEntry(client, keys);
        EXPECT_EQ(entry["alltime"]["score"], sender.expectedTotal()) << entry.dump();
        EXPECT_EQ(entry["pending"], 0);
        const json top = parsed(client.request("GET", "/v1/boards/alltime/top"));
        EXPECT_EQ(top["entries"][0]["score"], sender.expectedTotal());
    }
};

TEST_F(Faults, ServerKilledWhileReportsComeIn) {
    const board::KeyPair pilot = playerKeys('k');
    {
        BoardClient client = board_->client();
        ASSERT_EQ(signIn(client, pilot, "Killer").status, 200);
    }
    Sender sender(board_->port(), pilot);
    waitFor([&] { return sender.acknowledged() >= 10; });
    board_->killServer(SIGKILL);
    const int before = sender.acknowledged();
    EXPECT_LT(before, kReports);
    board_->startServer();  // the same port: the sender's resends reach it
    sender.join();
    EXPECT_EQ(sender.acknowledged(), kReports);
    EXPECT_GT(sender.failures(), 0);
    expectEveryReportCreditedOnce(sender, pilot);
}

TEST_F(Faults, RedisKilledWhileReportsComeIn) {
    const board::KeyPair pilot = playerKeys('l');
    {
        BoardClient client = board_->client();
        ASSERT_EQ(signIn(client, pilot, "Lights Out").status, 200);
    }
    Sender sender(board_->port(), pilot);
    waitFor([&] { return sender.acknowledged() >= 10; });
    board_->redis().kill9();
    {
        BoardClient client = board_->client();
        const Answer down = client.request("GET", "/v1/health");
        EXPECT_EQ(down.status, 503);
        EXPECT_EQ(errorCode(down), "unavailable");
    }
    waitFor([&] { return sender.failures() >= 3; });
    board_->redis().start();  // reads its append-only file back
    sender.join();
    EXPECT_EQ(sender.acknowledged(), kReports);
    expectEveryReportCreditedOnce(sender, pilot);
}

TEST_F(Faults, VerifierKilledInTheMiddleOfItsJobs) {
    const board::KeyPair pilot = playerKeys('v');
    BoardClient client = board_->client();
    ASSERT_EQ(signIn(client, pilot, "Verified").status, 200);
    std::vector<std::string> ids;
    std::int64_t expected = 0;
    for (int i = 0; i < 3; ++i) {
        const Recorded& run = recording({1, 0, 0, {}}, 10 + i);
        ids.push_back(board::randomHex32());
        ASSERT_EQ(report(client, pilot, ids.back(), run).status, 202);
        expected += run.points;
    }
    // The first verifier takes every job, settles the first and is killed during the next flight.
    {
        std::unique_ptr<ChildProcess> first = board_->startVerifier("first");
        waitFor([&] { return first->out().find("credited") != std::string::npos; });
        first->signal(SIGKILL);
        first->wait(std::chrono::seconds(10));
        const std::string out = first->out();
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    }
    EXPECT_EQ(playerEntry(client, pilot)["pending"], 2);
    // Another claims what the first left pending.
    const std::string second = board_->verify({"--claim-idle-ms", "0"});
    EXPECT_EQ(std::count(second.begin(), second.end(), '\n'), 2) << second;
    for (const std::string& rid : ids) EXPECT_EQ(statusOf(client, pilot, rid)["status"], "credited");
    EXPECT_EQ(playerEntry(client, pilot)["alltime"]["score"], expected);
    EXPECT_EQ(playerEntry(client, pilot)["pending"], 0);
    EXPECT_EQ(board_->redis().cli({"XLEN", "s:{verify}"}), "0\n");
}

TEST_F(Faults, SigtermFinishesTheRequestInFlight) {
    // A read timeout far past the wait below: the server can only end in time if it
    // closes the idle connection itself.
    board_->killServer(SIGKILL);
    board_ = nullptr;
    board_ = std::make_unique<BoardFixture>(std::vector<std::string>{"--read-timeout-s", "600"});
    const board::KeyPair pilot = playerKeys('t');
    BoardClient client = board_->client();
    ASSERT_EQ(signIn(client, pilot, "Gentle").status, 200);
    // A request whose body is still arriving when SIGTERM comes is read, answered and counted.
    const std::string body = json{{"id", board::randomHex32()}, {"points", 120}}.dump();
    const board::SignedHeaders h =
        board::signRequest(pilot, "POST", "/v1/chest", body, unixNow(), board::randomHex32());
    const std::string head =
        "POST /v1/chest HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\nX-CF-Key: " + h.key +
        "\r\nX-CF-Time: " + h.time + "\r\nX-CF-Nonce: " + h.nonce + "\r\nX-CF-Signature: " + h.signature +
        "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n";
    BoardClient idle = board_->client();
    ASSERT_EQ(idle.request("GET", "/v1/health").status, 200);  // a kept-alive connection, idle
    std::atomic<int> status{0};
    std::thread slow([&] {
        status = client.rawInParts(head + body.substr(0, 10), body.substr(10), [&] {
            board_->server().signal(SIGTERM);
            waitFor([&] { return board_->server().err().find("stopping") != std::string::npos; });
        });
    });
    slow.join();
    EXPECT_EQ(status, 202) << board_->server().err() << board_->server().out();
    EXPECT_EQ(board_->server().wait(std::chrono::seconds(60)), 0);
    EXPECT_NE(board_->server().err().find("stopped"), std::string::npos);
}

}  // namespace
}  // namespace cf::test
