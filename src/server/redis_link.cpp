// A hiredis connection per node, routed by slot.
#include "server/redis_link.h"

#include <charconv>
#include <cstring>

namespace cf::server {

namespace {

// Counts every send of one command, the first included.
constexpr int kMaxHops = 5;

// 2500 ms becomes 2 s and 500000 us.
timeval timevalOf(std::chrono::milliseconds ms) {
    timeval tv{};
    tv.tv_sec = static_cast<time_t>(ms.count() / 1000);
    tv.tv_usec = static_cast<suseconds_t>((ms.count() % 1000) * 1000);
    return tv;
}

// Only error replies match, so stored data that happens to begin with "MOVED " is not taken for a
// redirect. A null reply gives false.
bool startsWith(const redisReply* reply, std::string_view prefix) {
    return reply && reply->type == REDIS_REPLY_ERROR && std::string_view(reply->str, reply->len).starts_with(prefix);
}

// "MOVED 3999 127.0.0.1:6381" -> "127.0.0.1:6381"
std::string redirectTarget(const redisReply* reply) {
    const std::string_view text(reply->str, reply->len);
    const std::size_t space = text.rfind(' ');
    return std::string(text.substr(space + 1));
}

// A command's words as hiredis takes them (not const: it asks for `const char**`):
// views of `args`, which must outlive them.
struct CommandWords {
    explicit CommandWords(const std::vector<std::string>& args) {
        // Lengths travel beside the pointers, so arguments may contain zero bytes.
        for (const std::string& a : args) {
            argv.push_back(a.data());
            lengths.push_back(a.size());
        }
    }
    int count() const { return static_cast<int>(argv.size()); }

    std::vector<const char*> argv;
    std::vector<std::size_t> lengths;
};

}  // namespace

// All or nothing: one bad item empties the result, so "a:1,b" gives no addresses at all. A
// trailing comma is accepted, since nothing is left to parse after it.
std::vector<RedisAddress> parseRedisAddresses(std::string_view list) {
    std::vector<RedisAddress> out;
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        const std::string_view item = list.substr(0, comma);
        list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
        // The last colon separates the port, so a host may itself contain colons.
        const std::size_t colon = item.rfind(':');
        if (colon == std::string_view::npos || colon == 0) return {};
        RedisAddress address;
        address.host = std::string(item.substr(0, colon));
        const std::string_view port = item.substr(colon + 1);
        const auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), address.port);
        // The number must reach the end of the item: "6379x" is refused, as are an empty port and
        // 0.
        if (ec != std::errc() || end != port.data() + port.size() || address.port < 1 || address.port > 65535)
            return {};
        out.push_back(std::move(address));
    }
    return out;
}

// Owns the hiredis context: erasing the map entry closes the connection.
struct RedisLink::Connection {
    redisContext* context = nullptr;
    ~Connection() {
        if (context) redisFree(context);
    }
};

RedisLink::RedisLink(std::vector<RedisAddress> seeds, std::chrono::milliseconds timeout)
    : seeds_(std::move(seeds)), timeout_(timeout) {
    if (seeds_.empty()) throw RedisError("no Redis address given");
}

RedisLink::~RedisLink() = default;

// Opens connections on first use and keeps one per address. A failed attempt is not stored, so the
// next call tries again. The returned reference holds until dropConnection() erases that address.
RedisLink::Connection& RedisLink::connectionTo(const std::string& address) {
    auto it = connections_.find(address);
    if (it != connections_.end()) return *it->second;
    const std::size_t colon = address.rfind(':');
    const std::string host = address.substr(0, colon);
    const int port = std::stoi(address.substr(colon + 1));
    redisContext* context = redisConnectWithTimeout(host.c_str(), port, timevalOf(timeout_));
    // hiredis returns null only when it can't allocate; other failures come in a context that
    // still has to be freed, after its text is copied.
    if (!context || context->err) {
        const std::string why = context ? context->errstr : "out of memory";
        if (context) redisFree(context);
        throw RedisError("Redis at " + address + ": " + why);
    }
    // The connect timeout does not cover later commands; this applies the same limit to their
    // reads and writes.
    redisSetTimeout(context, timevalOf(timeout_));
    auto connection = std::make_unique<Connection>();
    connection->context = context;
    return *connections_.emplace(address, std::move(connection)).first->second;
}

void RedisLink::dropConnection(const std::string& address) { connections_.erase(address); }

// Tries the seeds in order and stops at the first usable answer. If none gives one, the last
// connection error is thrown.
void RedisLink::loadSlotMap() {
    std::string lastError = "no seed answered";
    for (const RedisAddress& seed : seeds_) {
        const std::string address = seed.text();
        Reply reply;
        try {
            reply = send(address, {"CLUSTER", "SLOTS"}, false);
        } catch (const RedisError& e) {
            lastError = e.what();
            continue;
        }
        if (replyIsError(reply.get())) {  // "ERR This instance has cluster support disabled"
            // From now on nodeFor() sends every key to this one seed.
            clustered_ = false;
            single_ = address;
            mapped_ = true;
            return;
        }
        if (reply->type != REDIS_REPLY_ARRAY) continue;
        // Filled aside and moved in when complete. A slot left empty is one no node serves, which
        // nodeFor() reports.
        std::vector<std::string> map(kClusterSlots);
        for (std::size_t i = 0; i < reply->elements; ++i) {
            const redisReply* range = reply->element[i];
            // A range is its first slot, its last slot, the master, then any replicas; a node is
            // its host and port. Only the master is used, so commands go to masters.
            if (range->type != REDIS_REPLY_ARRAY || range->elements < 3) continue;
            const redisReply* master = range->element[2];
            if (master->type != REDIS_REPLY_ARRAY || master->elements < 2) continue;
            std::string host = replyText(master->element[0]);
            if (host.empty()) host = seed.host;  // a node that does not know its own address
            const std::string node = host + ":" + std::to_string(replyInt(master->element[1]));
            const long long first = replyInt(range->element[0]), last = replyInt(range->element[1]);
            // Both ends are inclusive: 0 to 5460 fills 5461 slots. The second test keeps an odd
            // reply from writing past the map.
            for (long long slot = first; slot <= last && slot < kClusterSlots; ++slot)
                map[static_cast<std::size_t>(slot)] = node;
        }
        slotNode_ = std::move(map);
        clustered_ = true;
        mapped_ = true;
        return;
    }
    throw RedisError(lastError);
}

// Reads the map lazily, after any redirect or failure has cleared mapped_. The result refers into
// the map, so a reload invalidates it; script() keeps a copy for that reason.
const std::string& RedisLink::nodeFor(std::string_view key) {
    if (!mapped_) loadSlotMap();
    if (!clustered_) return single_;
    const std::string& node = slotNode_[static_cast<std::size_t>(keySlot(key))];
    if (node.empty()) throw RedisError("no cluster node serves the slot of " + std::string(key));
    return node;
}

Reply RedisLink::send(const std::string& address, const std::vector<std::string>& args, bool asking) {
    CommandWords words(args);
    // One reconnect: a node restarted since the last command, or a connection the
    // node closed while it sat idle.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // A lost answer may belong to a command the node did carry out, so the second attempt can
        // run it twice. Commands sent through here must bear repetition.
        Connection& connection = connectionTo(address);
        if (asking) {
            // ASKING holds for just the next command on the same connection, so it is sent again
            // after a reconnect.
            Reply ok(static_cast<redisReply*>(redisCommand(connection.context, "ASKING")));
            if (!ok) {
                dropConnection(address);
                continue;
            }
        }
        Reply reply(static_cast<redisReply*>(
            redisCommandArgv(connection.context, words.count(), words.argv.data(), words.lengths.data())));
        // Null means the connection failed. An error from Redis itself is a reply and goes back to
        // the caller.
        if (reply) return reply;
        // Copied first, because dropping the connection frees the context that owns the text.
        const std::string why = connection.context->errstr;
        dropConnection(address);
        if (attempt == 1) throw RedisError("Redis at " + address + ": " + why);
    }
    // Reached when the last attempt failed at ASKING, which records no reason.
    throw RedisError("Redis at " + address + ": no answer");
}

Reply RedisLink::routed(std::string address, const std::vector<std::string>& args) {
    bool asking = false;
    for (int hop = 0; hop < kMaxHops; ++hop) {
        Reply reply;
        try {
            reply = send(address, args, asking);
        } catch (const RedisError&) {
            // A single server has nowhere else to go, and the last hop leaves no further try.
            if (!clustered_ || hop + 1 == kMaxHops) throw;
            // A node that went away: the map may have moved its slots to a replica.
            mapped_ = false;
            continue;
        }
        if (startsWith(reply.get(), "MOVED ")) {
            address = redirectTarget(reply.get());
            mapped_ = false;  // the map changed: read it again before the next command
            asking = false;
            continue;
        }
        if (startsWith(reply.get(), "ASK ")) {
            address = redirectTarget(reply.get());
            // ASK concerns a slot still being moved: only this command goes to the other node, and
            // the map stays valid. After MOVED, by contrast, the map is stale.
            asking = true;
            continue;
        }
        return reply;
    }
    throw RedisError("Redis: a command was redirected more than " + std::to_string(kMaxHops) + " times");
}

// The key only selects the node; it is not added to the command, so args must already contain it.
Reply RedisLink::command(std::string_view key, const std::vector<std::string>& args) {
    return routed(nodeFor(key), args);
}

Reply RedisLink::script(const RedisScript& script, const std::vector<std::string>& keys,
                        const std::vector<std::string>& args) {
    // The first key routes the call, so in a cluster all the keys must share its slot, for example
    // through a common hash tag.
    const std::string key = keys.empty() ? std::string() : keys.front();
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Cached by the script object's address, so that object must stay in place while the link
        // is used. One digest does for all nodes, as it is the SHA-1 of the source.
        std::string& digest = digests_[&script];
        if (digest.empty()) {
            Reply loaded = command(key, {"SCRIPT", "LOAD", script.source});
            if (replyIsError(loaded.get())) return loaded;
            digest = replyText(loaded.get());
        }
        // The key count tells Redis where KEYS ends and ARGV begins: with 2, the next two words
        // are keys and the rest arguments.
        std::vector<std::string> call{"EVALSHA", digest, std::to_string(keys.size())};
        call.insert(call.end(), keys.begin(), keys.end());
        call.insert(call.end(), args.begin(), args.end());
        Reply reply = command(key, call);
        if (!startsWith(reply.get(), "NOSCRIPT")) return reply;
        // The node does not know it (restarted, or another node of the cluster): load it there.
        const std::string node = nodeFor(key);
        // If the call was redirected by MOVED, nodeFor() has just reread the map, so the script is
        // loaded on the slot's present master.
        Reply loaded = routed(node, {"SCRIPT", "LOAD", script.source});
        if (replyIsError(loaded.get())) return loaded;
        digest = replyText(loaded.get());
    }
    throw RedisError("Redis: a script could not be loaded");
}

std::vector<Reply> RedisLink::commands(const std::vector<std::pair<std::string, std::vector<std::string>>>& batch) {
    std::vector<Reply> replies;
    if (!mapped_) loadSlotMap();
    // Cluster keys may live on different nodes, so they go one by one, as does a batch of one.
    // Replies keep the batch's order either way.
    if (clustered_ || batch.size() < 2) {
        for (const auto& [key, args] : batch) replies.push_back(command(key, args));
        return replies;
    }
    Connection& connection = connectionTo(single_);
    for (const auto& [key, args] : batch) {
        CommandWords words(args);
        // hiredis formats the command into its own output buffer, so `words` may go at the end of
        // each turn. Nothing is sent yet.
        redisAppendCommandArgv(connection.context, words.count(), words.argv.data(), words.lengths.data());
    }
    for (std::size_t i = 0; i < batch.size(); ++i) {
        void* raw = nullptr;
        // The first call sends the whole buffer. Each command needs its reply read, or the next
        // user of the connection would get a leftover one; a failure therefore drops the
        // connection. Unlike send(), nothing is retried.
        if (redisGetReply(connection.context, &raw) != REDIS_OK) {
            const std::string why = connection.context->errstr;
            dropConnection(single_);
            throw RedisError("Redis at " + single_ + ": " + why);
        }
        replies.emplace_back(static_cast<redisReply*>(raw));
    }
    return replies;
}

// Nil and arrays give "", the same as an empty string; an integer 42 gives "42".
std::string replyText(const redisReply* reply) {
    if (!reply) return "";
    if (reply->type == REDIS_REPLY_STRING || reply->type == REDIS_REPLY_STATUS || reply->type == REDIS_REPLY_ERROR)
        return std::string(reply->str, reply->len);
    if (reply->type == REDIS_REPLY_INTEGER) return std::to_string(reply->integer);
    return "";
}

long long replyInt(const redisReply* reply) {
    if (!reply) return 0;
    if (reply->type == REDIS_REPLY_INTEGER) return reply->integer;
    if (reply->type == REDIS_REPLY_STRING) {
        long long v = 0;
        // Reads the leading number: "12ab" gives 12, and text without one leaves 0.
        std::from_chars(reply->str, reply->str + reply->len, v);
        return v;
    }
    return 0;
}

// A missing reply counts as an error, so callers may read the reply once this returns false.
bool replyIsError(const redisReply* reply) { return !reply || reply->type == REDIS_REPLY_ERROR; }

}  // namespace cf::server
