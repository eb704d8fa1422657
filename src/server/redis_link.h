#pragma once
// A connection to Redis, a single node or a cluster, for one thread. hiredis has
// no cluster client, so the link routes each command itself: it reads the slot map
// (CLUSTER SLOTS) from a seed, sends a command to the node that holds its key's
// slot, follows MOVED (and reloads the map) and ASK, and reconnects once when a
// node's connection breaks. Every command the board sends is safe to send again
// (its scripts check what is already done), so a retry after a broken connection
// never counts anything twice.
#include <hiredis/hiredis.h>

#include <array>
#include <chrono>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "server/key_slot.h"

namespace cf::server {

struct RedisAddress {
    std::string host;
    int port = 6379;
    std::string text() const { return host + ":" + std::to_string(port); }
};
// "HOST:PORT[,HOST:PORT...]"; empty on a bad list.
std::vector<RedisAddress> parseRedisAddresses(std::string_view list);

// Redis could not be reached, or answered with something the board cannot use.
class RedisError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ReplyFree {
    void operator()(redisReply* reply) const { freeReplyObject(reply); }
};
using Reply = std::unique_ptr<redisReply, ReplyFree>;

// A Lua script: loaded on a node the first time it runs there (SCRIPT LOAD), then
// sent by its digest (EVALSHA), and loaded again when a node has forgotten it (a
// restarted Redis keeps no scripts).
struct RedisScript {
    std::string source;
};

class RedisLink {
public:
    explicit RedisLink(std::vector<RedisAddress> seeds,
                       std::chrono::milliseconds timeout = std::chrono::milliseconds(3000));
    ~RedisLink();
    RedisLink(const RedisLink&) = delete;
    RedisLink& operator=(const RedisLink&) = delete;

    // One command, at the node of `key`'s slot. An error reply comes back as a
    // reply (type REDIS_REPLY_ERROR); RedisError when no node answers.
    Reply command(std::string_view key, const std::vector<std::string>& args);
    // A script on the keys of one slot (the first key picks the node).
    Reply script(const RedisScript& script, const std::vector<std::string>& keys, const std::vector<std::string>& args);
    // Several commands, each on its own key's node; pipelined on a single node.
    std::vector<Reply> commands(const std::vector<std::pair<std::string, std::vector<std::string>>>& batch);
    bool clustered() const { return clustered_; }

private:
    struct Connection;
    Connection& connectionTo(const std::string& address);
    void dropConnection(const std::string& address);
    void loadSlotMap();
    const std::string& nodeFor(std::string_view key);
    Reply send(const std::string& address, const std::vector<std::string>& args, bool asking);
    // Follows MOVED and ASK from `address` on; RedisError past a few hops.
    Reply routed(std::string address, const std::vector<std::string>& args);

    std::vector<RedisAddress> seeds_;
    std::chrono::milliseconds timeout_;
    bool mapped_ = false;
    bool clustered_ = false;
    std::string single_;                 // the one node when not a cluster
    std::vector<std::string> slotNode_;  // slot -> "host:port" (a cluster)
    std::map<std::string, std::unique_ptr<Connection>> connections_;
    std::map<const RedisScript*, std::string> digests_;  // digest of each script run so far
};

// Reading replies.
std::string replyText(const redisReply* reply);  // a string or status reply's text; "" otherwise
long long replyInt(const redisReply* reply);     // an integer reply, or a string holding one; 0 otherwise
bool replyIsError(const redisReply* reply);

}  // namespace cf::server
