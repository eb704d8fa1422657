// The board on a three-node Redis Cluster on loopback: the link routes each key by
// its slot from one seed, and a board's operations stay in one slot.
#include <thread>

#include "server/key_slot.h"
#include "server/redis_link.h"
#include "server/support/board_test.h"

namespace cf::test {
namespace {

using nlohmann::json;

class Cluster : public ::testing::Test {
protected:
    void SetUp() override {
        if (!redisAvailable()) GTEST_SKIP() << "redis-server is not installed (scripts/setup.sh installs it)";
        for (int i = 0; i < 3; ++i) {
            const auto dir = folder_.path() / ("node" + std::to_string(i));
            nodes_.push_back(std::make_unique<RedisFixture>(
                dir, std::vector<std::string>{"--cluster-enabled", "yes", "--cluster-config-file",
                                              (dir / "nodes.conf").string(), "--cluster-node-timeout", "5000"}));
        }
        std::vector<std::string> create{"redis-cli", "--cluster", "create"};
        for (const auto& node : nodes_) create.push_back(node->address());
        create.push_back("--cluster-yes");
        ASSERT_EQ(runToEnd(create, folder_.path() / "create", std::chrono::seconds(60)), 0)
            << readFile(folder_.path() / "create.out");
        // Every node agrees before the board starts (bounded).
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (const auto& node : nodes_) {
            while (node->cli({"CLUSTER", "INFO"}).find("cluster_state:ok") == std::string::npos) {
                ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the cluster did not come up";
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        }
    }

    TempFolder folder_{"cf-cluster-"};
    std::vector<std::unique_ptr<RedisFixture>> nodes_;
};

TEST_F(Cluster, TheBoardWorksAcrossNodesFromOneSeed) {
    // The link alone: keys of every slot reach their node from the first seed.
    server::RedisLink link(server::parseRedisAddresses(nodes_[0]->address()));
    for (int i = 0; i < 50; ++i) {
        const std::string key = "probe:" + std::to_string(i);
        const server::Reply set = link.command(key, {"SET", key, std::to_string(i)});
        ASSERT_FALSE(server::replyIsError(set.get())) << server::replyText(set.get());
    }
    EXPECT_TRUE(link.clustered());
    int nodesWithKeys = 0;
    for (const auto& node : nodes_) nodesWithKeys += node->cli({"DBSIZE"}) != "0\n";
    EXPECT_EQ(nodesWithKeys, 3);

    // The board on it, given one seed.
    BoardFixture board({"--player-rate", "1000"}, nodes_[1]->address());
    BoardClient client = board.client();
    const board::KeyPair alice = playerKeys('A'), bob = playerKeys('B');
    ASSERT_EQ(client.signedRequest(alice, "POST", "/v1/signin", R"({"name":"Alice"})").status, 200);
    ASSERT_EQ(client.signedRequest(bob, "POST", "/v1/signin", R"({"name":"Bob"})").status, 200);
    const Recorded& run = recording({1, 0, 0, {}}, 20);
    const std::string rid = board::randomHex32();
    ASSERT_EQ(client.signedRequest(alice, "POST", "/v1/runs", runBody(rid, 1, 0, 0, run.points, run.outcome, run.file))
                  .status,
              202);
    ASSERT_EQ(client.signedRequest(bob, "POST", "/v1/chest", json{{"id", board::randomHex32()}, {"points", 200}}.dump())
                  .status,
              202);
    board.verify({"--chest-wait-s", "0"});
    const json top = parsed(client.request("GET", "/v1/boards/alltime/top"));
    ASSERT_EQ(top["entries"].size(), 2u) << top.dump();
    EXPECT_EQ(top["entries"][0]["name"], "Bob");
    EXPECT_EQ(top["entries"][0]["score"], 200);
    EXPECT_EQ(top["entries"][1]["score"], run.points);
    const json entry = parsed(client.request("GET", "/v1/players/" + idOf(alice)));
    EXPECT_EQ(entry["alltime"]["rank"], 2);
    EXPECT_EQ(entry["weekly"]["score"], run.points);
    EXPECT_EQ(parsed(client.signedRequest(alice, "GET", "/v1/reports/" + rid, ""))["status"], "credited");
    // A player's keys share one slot; the boards and the queue each have their own.
    EXPECT_EQ(server::keySlot("p:{" + idOf(alice) + "}"), server::keySlot("r:{" + idOf(alice) + "}:" + rid));
    EXPECT_NE(server::keySlot("b:{alltime}"), server::keySlot("s:{verify}"));
}

}  // namespace
}  // namespace cf::test
