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

// The slot map the link read goes stale when a slot moves to another node: the old
// node answers MOVED, and the link follows it and reads the map again.
TEST_F(Cluster, ALinkFollowsASlotThatMoved) {
    const std::string key = "probe:{moving}";
    const int slot = server::keySlot(key);
    server::RedisLink link(server::parseRedisAddresses(nodes_[0]->address()));
    ASSERT_EQ(server::replyText(link.command(key, {"SET", key, "before"}).get()), "OK");
    ASSERT_EQ(server::replyInt(link.command(key, {"DEL", key}).get()), 1);  // an empty slot moves without MIGRATE
    // Which node has it, and where it goes.
    std::vector<std::size_t> owners;
    for (std::size_t i = 0; i < nodes_.size(); ++i)
        if (nodes_[i]->cli({"GET", key}).find("MOVED") == std::string::npos) owners.push_back(i);
    ASSERT_EQ(owners.size(), 1u);
    const std::size_t owner = owners.front();
    const std::size_t target = (owner + 1) % nodes_.size();
    const auto idOf = [](RedisFixture& node) {
        std::string id = node.cli({"CLUSTER", "MYID"});
        return id.substr(0, id.find('\n'));
    };
    const std::string ownerId = idOf(*nodes_[owner]), targetId = idOf(*nodes_[target]);
    ASSERT_EQ(nodes_[target]->cli({"CLUSTER", "SETSLOT", std::to_string(slot), "IMPORTING", ownerId}), "OK\n");
    ASSERT_EQ(nodes_[owner]->cli({"CLUSTER", "SETSLOT", std::to_string(slot), "MIGRATING", targetId}), "OK\n");
    for (const auto& node : nodes_) node->cli({"CLUSTER", "SETSLOT", std::to_string(slot), "NODE", targetId});
    ASSERT_NE(nodes_[owner]->cli({"GET", key}).find("MOVED"), std::string::npos);  // the link's map is stale now
    const server::Reply moved = link.command(key, {"SET", key, "after"});
    EXPECT_EQ(server::replyText(moved.get()), "OK");
    EXPECT_EQ(nodes_[target]->cli({"GET", key}), "after\n");
    EXPECT_EQ(server::replyText(link.command(key, {"GET", key}).get()), "after");
}

}  // namespace
}  // namespace cf::test
