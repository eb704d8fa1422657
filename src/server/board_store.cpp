// The board's Redis operations and their scripts.
#include "server/board_store.h"

#include "board/protocol.h"
#include "server/board_keys.h"
#include "server/unlock_rules.h"

namespace cf::server {

namespace {

// The nonce, the player, and for a report its first arrival, in one step.
const RedisScript kAdmit{R"lua(
if redis.call('SET', KEYS[2], '1', 'NX', 'EX', ARGV[2]) == false then return {'replayed'} end
local exists = redis.call('EXISTS', KEYS[1]) == 1
if ARGV[1] == 'signin' then
  if exists then redis.call('HSET', KEYS[1], 'name', ARGV[4]) return {'ok', 0} end
  redis.call('HSET', KEYS[1], 'name', ARGV[4], 'created', ARGV[3], 'total', 0, 'pending', 0, 'flown_ms', 0)
  return {'ok', 1}
end
if not exists then return {'unknown'} end
if ARGV[1] == 'admit' then return {'ok', 0} end
local st = redis.call('HGET', KEYS[3], 'status')
if st then
  local r = redis.call('HMGET', KEYS[3], 'points', 'reason', 'received')
  return {'ok', 0, st, r[1] or '0', r[2] or '', r[3] or ARGV[3]}
end
redis.call('HSET', KEYS[3], 'status', 'queued', 'kind', ARGV[4], 'received', ARGV[3], 'points', 0, 'reason', '')
redis.call('HINCRBY', KEYS[1], 'pending', 1)
return {'ok', 1, 'queued', '0', '', ARGV[3]}
)lua"};

// A verdict applied once; returns {status, points, reason, total, week, wtotal}.
RedisScript makeSettle() {
    // The unlock table is put in front of the script as a Lua local, so the script needs no extra
    // key or argument for it. Only a report still "queued" is changed; a settled one returns its
    // stored result with the player's current totals. That makes a verdict for a job delivered
    // twice harmless. The refusals for an early chest and for too much flight time return before
    // chest_at or flown_ms is written, so a refused report does not count against later ones.
    return RedisScript{"local UNLOCK = " + unlockTableLua() + R"lua(
local function totals()
  local t = redis.call('HMGET', KEYS[1], 'total', 'week', 'wtotal')
  return t[1] or '0', t[2] or '', t[3] or '0'
end
local st = redis.call('HGET', KEYS[2], 'status')
if st == false then return {'missing', '0', '', '0', '', '0'} end
if st ~= 'queued' then
  local total, week, wtotal = totals()
  return {st, redis.call('HGET', KEYS[2], 'points') or '0', redis.call('HGET', KEYS[2], 'reason') or '',
          total, week, wtotal}
end
local function settle(status, points, reason)
  redis.call('HSET', KEYS[2], 'status', status, 'points', points, 'reason', reason)
  redis.call('EXPIRE', KEYS[2], ARGV[12])
  redis.call('HINCRBY', KEYS[1], 'pending', -1)
  local total, week, wtotal = totals()
  return {status, tostring(points), reason, total, week, wtotal}
end
if ARGV[1] == 'refuse' then return settle('refused', 0, ARGV[2]) end
local received = tonumber(ARGV[11])
local total = tonumber(redis.call('HGET', KEYS[1], 'total') or '0')
local credited
if ARGV[3] == 'chest' then
  local last = redis.call('HGET', KEYS[1], 'chest_at')
  if last and received - tonumber(last) < tonumber(ARGV[9]) then return settle('refused', 0, 'chest-not-ready') end
  redis.call('HSET', KEYS[1], 'chest_at', received)
  credited = tonumber(ARGV[4])
else
  local flown = tonumber(redis.call('HGET', KEYS[1], 'flown_ms') or '0') + tonumber(ARGV[6])
  local created = tonumber(redis.call('HGET', KEYS[1], 'created') or ARGV[11])
  if flown > (received - created + tonumber(ARGV[10])) * 1000 then return settle('refused', 0, 'too-fast') end
  local allowed = 1
  for i = 1, #UNLOCK do
    if total >= UNLOCK[i][1] then allowed = UNLOCK[i][2] else break end
  end
  local factor = tonumber(ARGV[5])
  if factor > allowed then factor = allowed end
  credited = tonumber(ARGV[4]) * factor
  redis.call('HSET', KEYS[1], 'flown_ms', flown)
end
redis.call('HINCRBY', KEYS[1], 'total', credited)
if redis.call('HGET', KEYS[1], 'week') ~= ARGV[8] then redis.call('HSET', KEYS[1], 'week', ARGV[8], 'wtotal', 0) end
redis.call('HINCRBY', KEYS[1], 'wtotal', credited)
return settle('credited', credited, '')
)lua"};
}

// An example for a run: created at 1000, received at 1600 and 60 s of slack allow 660 000 ms of
// flight in all. With 600 000 ms already flown, a run of 50 000 ms passes and one of 70 000 ms is
// "too-fast". The factor is then capped by the total before this credit: base 100 with factor 3
// where the table allows 2 credits 200. The table's thresholds must ascend, as the search stops at
// the first one not reached.
const RedisScript kSettle = makeSettle();

// Old weekly boards go after this long without a write.
constexpr std::int64_t kWeeklyKeepS = 8 * 7 * 86400;

// Turns a Redis error reply into the exception that BoardApi::handle answers with 503. A nil reply
// is not an error and passes, so callers test for it where it has a meaning.
void expectOk(const Reply& reply, const char* what) {
    if (replyIsError(reply.get())) throw RedisError(std::string(what) + ": " + replyText(reply.get()));
}

// Reads the first word of a kAdmit reply. Anything but the three known words throws, so an
// unexpected reply can never count as admitted.
Admission admissionOf(const redisReply* reply) {
    const std::string word =
        reply->type == REDIS_REPLY_ARRAY && reply->elements > 0 ? replyText(reply->element[0]) : "";
    if (word == "replayed") return Admission::Replayed;
    if (word == "unknown") return Admission::UnknownPlayer;
    if (word == "ok") return Admission::Ok;
    throw RedisError("admission: unexpected reply");
}

std::string field(const redisReply* entryFields, std::string_view name) {
    // Names and values alternate, so the step is two; the i + 1 bound leaves out a name without a
    // value. A missing field gives "", which number() turns into 0.
    for (std::size_t i = 0; i + 1 < entryFields->elements; i += 2)
        if (replyText(entryFields->element[i]) == name) return replyText(entryFields->element[i + 1]);
    return "";
}

// Empty, non-numeric and out-of-range text all become 0: stoll throws for the last two, and one
// odd field must not stop the reading of a whole list.
std::int64_t number(const std::string& text) {
    try {
        return text.empty() ? 0 : std::stoll(text);
    } catch (...) {
        return 0;
    }
}

// The entries of an XREADGROUP / XAUTOCLAIM list: [[id, [field, value, ...]], ...]
std::vector<Job> jobsOf(const redisReply* list) {
    std::vector<Job> jobs;
    if (!list || list->type != REDIS_REPLY_ARRAY) return jobs;
    for (std::size_t i = 0; i < list->elements; ++i) {
        const redisReply* entry = list->element[i];
        if (entry->type != REDIS_REPLY_ARRAY || entry->elements < 2 || entry->element[1]->type != REDIS_REPLY_ARRAY)
            continue;  // an entry deleted while it was pending
        // The fields are found by name, so their order in the stream entry does not matter. The
        // names must match those receive() writes.
        const redisReply* f = entry->element[1];
        Job job;
        job.entryId = replyText(entry->element[0]);
        job.player = field(f, "player");
        job.rid = field(f, "rid");
        job.kind = field(f, "kind");
        job.received = number(field(f, "received"));
        // The report id is stored once in the entry and fills both the job and its run.
        job.run.id = job.rid;
        job.run.level = static_cast<int>(number(field(f, "level")));
        job.run.ship = static_cast<int>(number(field(f, "ship")));
        job.run.colour = static_cast<int>(number(field(f, "colour")));
        job.run.points = number(field(f, "points"));
        job.run.outcome = field(f, "outcome");
        job.run.replay = field(f, "replay");
        // Both kinds use the field "points": for a run it is the reported score, for a chest the
        // chest's points. Both members are filled here, and kind tells which one counts.
        job.chestPoints = static_cast<int>(number(field(f, "points")));
        jobs.push_back(std::move(job));
    }
    return jobs;
}

}  // namespace

bool BoardStore::healthy() {
    try {
        // PING names no key itself; the all-time board's key is there because command() takes one.
        const Reply reply = link_.command(keys::allTime(), {"PING"});
        return replyText(reply.get()) == "PONG";
    } catch (const RedisError&) {
        return false;
    }
}

// Creates the player or changes the name of an existing one; a rename leaves totals and creation
// time alone. Two keys are enough, since the script returns from its sign-in branch before it
// reads a third.
BoardStore::SignInResult BoardStore::signIn(const std::string& player, const std::string& nonce,
                                            const std::string& name, std::int64_t now) {
    const Reply reply = link_.script(kAdmit, {keys::player(player), keys::nonce(player, nonce)},
                                     {"signin", std::to_string(board::kNonceWindowSeconds), std::to_string(now), name});
    expectOk(reply, "sign-in");
    SignInResult result;
    result.admission = admissionOf(reply.get());
    // The second element is 1 for a new player and 0 for a rename. A refusal has one element,
    // hence the length check.
    result.created = result.admission == Admission::Ok && reply->elements > 1 && replyInt(reply->element[1]) == 1;
    return result;
}

// Spends a nonce and checks that the player exists, without recording anything else. The "0" and
// "" hold the places of the time and the name, which the script does not read in this mode.
Admission BoardStore::admit(const std::string& player, const std::string& nonce) {
    const Reply reply = link_.script(kAdmit, {keys::player(player), keys::nonce(player, nonce)},
                                     {"admit", std::to_string(board::kNonceWindowSeconds), "0", ""});
    expectOk(reply, "admission");
    return admissionOf(reply.get());
}

// Records the report and queues its job in two steps, because the stream lives in another slot
// than the player's keys and the script cannot reach it. If queueing fails, the report stays
// "queued" and the caller gets an error; a resend with a new nonce finds that state and queues it
// again. The pending count rises only on the first arrival, and extra jobs do no harm because
// kSettle acts once per report.
BoardStore::Received BoardStore::receive(const std::string& player, const std::string& nonce, const Job& job) {
    const Reply reply =
        link_.script(kAdmit, {keys::player(player), keys::nonce(player, nonce), keys::report(player, job.rid)},
                     {"report", std::to_string(board::kNonceWindowSeconds), std::to_string(job.received), job.kind});
    expectOk(reply, "report");
    Received received;
    received.admission = admissionOf(reply.get());
    // Must come before the reads below: a refusal carries a single element, an admitted report
    // six.
    if (received.admission != Admission::Ok) return received;
    received.fresh = replyInt(reply->element[1]) == 1;
    received.status.id = job.rid;
    received.status.status = replyText(reply->element[2]);
    received.status.points = number(replyText(reply->element[3]));
    received.status.reason = replyText(reply->element[4]);
    // A resend is queued with the report's first arrival: the wall-time rule and the
    // recording's owner go by that.
    const std::string arrival = replyText(reply->element[5]);
    // Also true for a resend that has not been settled yet. A credited or refused report is not
    // queued again; its stored result is returned.
    if (received.status.status == "queued") {
        std::vector<std::string> add{"XADD",  keys::jobs(), "*",      "player",   player, "rid",
                                     job.rid, "kind",       job.kind, "received", arrival};
        // Optional fields follow the common ones. A run carries all that its verification needs,
        // the recording included, so a verifier can work from the stream entry alone.
        if (job.kind == "run") {
            const board::RunReport& r = job.run;
            for (auto [name, value] : {std::pair<const char*, std::string>{"level", std::to_string(r.level)},
                                       {"ship", std::to_string(r.ship)},
                                       {"colour", std::to_string(r.colour)},
                                       {"points", std::to_string(r.points)},
                                       {"outcome", r.outcome},
                                       {"replay", r.replay}}) {
                add.emplace_back(name);
                add.push_back(std::move(value));
            }
        } else {
            // A chest has nothing to fly, so its points are the one extra field.
            add.insert(add.end(), {"points", std::to_string(job.chestPoints)});
        }
        // Throwing here keeps the client from being told "queued" for a job that is not in the
        // stream.
        expectOk(link_.command(keys::jobs(), add), "queueing a report");
    }
    return received;
}

std::optional<board::ReportStatus> BoardStore::reportStatus(const std::string& player, const std::string& rid) {
    const Reply reply =
        link_.command(keys::report(player, rid), {"HMGET", keys::report(player, rid), "status", "points", "reason"});
    expectOk(reply, "report status");
    // HMGET on a key that does not exist still returns an array, filled with nils, so a nil status
    // is the sign of an unknown report. A settled report looks the same once its key has expired.
    if (reply->type != REDIS_REPLY_ARRAY || reply->elements < 3 || reply->element[0]->type == REDIS_REPLY_NIL)
        return std::nullopt;
    return board::ReportStatus{rid, replyText(reply->element[0]), number(replyText(reply->element[1])),
                               replyText(reply->element[2])};
}

std::string BoardStore::boardKey(const std::string& board, std::int64_t now) const {
    // Any name but "weekly" means the all-time board; BoardApi::route has refused other names
    // before this.
    return board == "weekly" ? keys::weekly(board::isoWeek(now)) : keys::allTime();
}

// Turns a WITHSCORES range, where ids and scores alternate, into entries and then adds the names.
// firstRank is the 1-based rank of the first pair: with firstRank 4, the pair at i = 2 gets rank
// 5. Ranks are positions, so players with equal scores still get different ones.
std::vector<board::BoardEntry> BoardStore::entriesOf(const redisReply* range, std::int64_t firstRank) {
    std::vector<board::BoardEntry> entries;
    if (!range || range->type != REDIS_REPLY_ARRAY) return entries;
    std::vector<std::pair<std::string, std::vector<std::string>>> names;
    for (std::size_t i = 0; i + 1 < range->elements; i += 2) {
        board::BoardEntry e;
        e.rank = firstRank + static_cast<std::int64_t>(i / 2);
        e.player = replyText(range->element[i]);
        e.score = number(replyText(range->element[i + 1]));
        // One HGET per player, since each player's hash may lie in a different slot and a single
        // command could not span them.
        names.push_back({keys::player(e.player), {"HGET", keys::player(e.player), "name"}});
        entries.push_back(std::move(e));
    }
    // The replies are matched to the entries by index, so one request must be added for each
    // entry.
    const std::vector<Reply> replies = link_.commands(names);
    for (std::size_t i = 0; i < entries.size(); ++i) entries[i].name = replyText(replies[i].get());
    return entries;
}

board::BoardPage BoardStore::top(const std::string& board, int n, std::int64_t now) {
    board::BoardPage page;
    page.board = board;
    page.period = board == "weekly" ? board::isoWeek(now) : "all";
    const std::string key = boardKey(board, now);
    // The end of the range is inclusive, so n = 10 asks for 0 to 9. n must be at least 1: an end
    // of -1 means the last element and would return the whole board.
    const Reply range = link_.command(key, {"ZREVRANGE", key, "0", std::to_string(n - 1), "WITHSCORES"});
    expectOk(range, "top");
    page.entries = entriesOf(range.get(), 1);
    return page;
}

// Finds the player's position, then reads up to n places on either side of it. A player who is not
// on the board gets a page without entries, which is not an error.
board::BoardPage BoardStore::around(const std::string& board, const std::string& player, int n, std::int64_t now) {
    board::BoardPage page;
    page.board = board;
    page.period = board == "weekly" ? board::isoWeek(now) : "all";
    page.withRank = true;
    const std::string key = boardKey(board, now);
    const Reply rank = link_.command(key, {"ZREVRANK", key, player});
    expectOk(rank, "rank");
    if (rank->type != REDIS_REPLY_INTEGER) return page;  // not on this board
    page.rank = rank->integer + 1;
    // Clamped at 0 because Redis counts negative indexes from the end of the set. For index 3 and
    // n = 5 the range is 0 to 8, and the first entry has rank 1. An end past the last member is
    // cut by Redis.
    const std::int64_t first = std::max<std::int64_t>(0, rank->integer - n);
    const Reply range =
        link_.command(key, {"ZREVRANGE", key, std::to_string(first), std::to_string(rank->integer + n), "WITHSCORES"});
    expectOk(range, "around");
    page.entries = entriesOf(range.get(), first + 1);
    return page;
}

std::optional<board::PlayerEntry> BoardStore::player(const std::string& id, std::int64_t now) {
    // Taken once, so that the weekly key and the comparison with the stored week below cannot fall
    // on different weeks.
    const std::string week = board::isoWeek(now);
    // Three reads sent together; the replies come back in this order and are used by index below.
    const std::vector<Reply> replies = link_.commands({
        {keys::player(id), {"HMGET", keys::player(id), "name", "total", "week", "wtotal", "pending"}},
        {keys::allTime(), {"ZREVRANK", keys::allTime(), id}},
        {keys::weekly(week), {"ZREVRANK", keys::weekly(week), id}},
    });
    for (const Reply& r : replies) expectOk(r, "player");
    const redisReply* fields = replies[0].get();
    // A nil name means there is no such player, since sign-in always writes a name when it creates
    // the hash.
    if (fields->type != REDIS_REPLY_ARRAY || fields->element[0]->type == REDIS_REPLY_NIL) return std::nullopt;
    board::PlayerEntry entry;
    entry.player = id;
    entry.name = replyText(fields->element[0]);
    entry.alltimeScore = number(replyText(fields->element[1]));
    // The stored weekly total is reset only by the next credit, so until then it can belong to an
    // earlier week. It counts only if the stored week is the current one.
    if (replyText(fields->element[2]) == week) entry.weeklyScore = number(replyText(fields->element[3]));
    entry.pending = number(replyText(fields->element[4]));
    // ZREVRANK counts from 0 and the ranks shown from 1. A nil reply means the player is not on
    // that board, and the rank is left unset.
    if (replies[1]->type == REDIS_REPLY_INTEGER) entry.alltimeRank = replies[1]->integer + 1;
    if (replies[2]->type == REDIS_REPLY_INTEGER) entry.weeklyRank = replies[2]->integer + 1;
    return entry;
}

// Creates the consumer group, and with MKSTREAM the stream too if it does not exist. Starting at
// "0" instead of "$" lets the group see jobs that were queued before it existed. BUSYGROUP means
// the group is already there, so calling this again is harmless.
void BoardStore::ensureGroup() {
    const Reply reply =
        link_.command(keys::jobs(), {"XGROUP", "CREATE", keys::jobs(), keys::kVerifierGroup, "0", "MKSTREAM"});
    if (replyIsError(reply.get()) && replyText(reply.get()).find("BUSYGROUP") == std::string::npos)
        throw RedisError("creating the verifiers' group: " + replyText(reply.get()));
}

// Takes up to count new jobs for this consumer, waiting at most blockMs; Redis takes 0 as no
// limit. The ">" asks for entries not yet delivered to anyone in the group. Each one then stays
// pending until finish() acknowledges it, and claimStale() can hand it to another consumer if that
// does not happen.
std::vector<Job> BoardStore::readJobs(const std::string& consumer, int count, int blockMs) {
    const Reply reply = link_.command(
        keys::jobs(), {"XREADGROUP", "GROUP", keys::kVerifierGroup, consumer, "COUNT", std::to_string(count), "BLOCK",
                       std::to_string(blockMs), "STREAMS", keys::jobs(), ">"});
    if (replyIsError(reply.get())) {
        if (replyText(reply.get()).find("NOGROUP") != std::string::npos) {
            ensureGroup();  // a Redis that lost its data meanwhile
            // Empty rather than a second read: the next call finds the group in place.
            return {};
        }
        throw RedisError("reading jobs: " + replyText(reply.get()));
    }
    if (reply->type != REDIS_REPLY_ARRAY || reply->elements == 0) return {};  // nothing within the block time
    // The reply is a list of streams, each a pair of name and entries. One stream was asked for,
    // so the first element is the one wanted.
    const redisReply* stream = reply->element[0];
    if (stream->type != REDIS_REPLY_ARRAY || stream->elements < 2) return {};
    return jobsOf(stream->element[1]);
}

// Takes over jobs that were delivered but not acknowledged for minIdleMs, as when their verifier
// stopped. The scan starts at "0-0" on every call, and the returned cursor is not needed: claiming
// resets an entry's idle time, so the next call passes over it and reaches the ones behind.
// minIdleMs should exceed the longest verification, or a job still being worked on is claimed too.
std::vector<Job> BoardStore::claimStale(const std::string& consumer, std::int64_t minIdleMs, int count) {
    const Reply reply = link_.command(keys::jobs(), {"XAUTOCLAIM", keys::jobs(), keys::kVerifierGroup, consumer,
                                                     std::to_string(minIdleMs), "0-0", "COUNT", std::to_string(count)});
    if (replyIsError(reply.get())) {
        // Without a group nothing can be pending; readJobs() creates it.
        if (replyText(reply.get()).find("NOGROUP") != std::string::npos) return {};
        throw RedisError("claiming jobs: " + replyText(reply.get()));
    }
    if (reply->type != REDIS_REPLY_ARRAY || reply->elements < 2) return {};
    // Element 0 is the cursor for a further scan, element 1 the claimed entries.
    return jobsOf(reply->element[1]);
}

std::string BoardStore::statusOf(const std::string& player, const std::string& rid) {
    const Reply reply = link_.command(keys::report(player, rid), {"HGET", keys::report(player, rid), "status"});
    expectOk(reply, "report status");
    return replyText(reply.get());
}

namespace {

// The arrival time is part of the identity. It stays the same across resends because receive()
// queues the first arrival, so two jobs of one report give the same text.
std::string ownerOf(const Job& job) { return job.player + "/" + job.rid + "/" + std::to_string(job.received); }

}  // namespace

// A look without a claim: true if no report holds the recording or this very report does. Another
// report may take it right afterwards, so the answer that counts is claimRecording()'s.
bool BoardStore::recordingFree(const std::string& sha256, const Job& job) {
    const std::string key = keys::recording(sha256);
    const Reply owner = link_.command(key, {"GET", key});
    expectOk(owner, "recording digest");
    return owner->type == REDIS_REPLY_NIL || replyText(owner.get()) == ownerOf(job);
}

// NX makes the first claim win even when two verifiers try at once. The claim expires after
// kKeepSettledS, the same time a settled report is kept.
bool BoardStore::claimRecording(const std::string& sha256, const Job& job) {
    const std::string key = keys::recording(sha256);
    const std::string mine = ownerOf(job);
    const Reply set = link_.command(key, {"SET", key, mine, "NX", "EX", std::to_string(keys::kKeepSettledS)});
    expectOk(set, "recording digest");
    // SET with NX answers with a status when it wrote the key and with nil when the key was there
    // already.
    if (set->type == REDIS_REPLY_STATUS) return true;  // OK: the first to bring it
    const Reply owner = link_.command(key, {"GET", key});
    // A job delivered again after its claim must pass, or a report interrupted between claim and
    // settlement would be refused over its own recording.
    return replyText(owner.get()) == mine;  // the same report seen again
}

// Settles the report and the player's totals in one script, then copies the totals to the boards,
// which lie in other slots. If a board write fails, the job can be settled again: the script
// changes nothing the second time but returns the totals, and the writes are repeated. Call
// finish() after this has returned, so that an interrupted job stays pending.
board::ReportStatus BoardStore::settle(const Job& job, const Verdict& verdict, std::int64_t now,
                                       const CreditRules& rules) {
    // The script reads these values by position, from ARGV[1] for the verdict to ARGV[12] for the
    // time a settled report is kept. A value added or moved here has to be matched there.
    const Reply reply =
        link_.script(kSettle, {keys::player(job.player), keys::report(job.player, job.rid)},
                     {verdict.credit ? "credit" : "refuse", verdict.reason, job.kind, std::to_string(verdict.base),
                      std::to_string(verdict.factor), std::to_string(verdict.flownMs), std::to_string(now),
                      board::isoWeek(now), std::to_string(rules.chestWaitS), std::to_string(rules.flightSlackS),
                      std::to_string(job.received), std::to_string(keys::kKeepSettledS)});
    expectOk(reply, "settling a report");
    if (reply->type != REDIS_REPLY_ARRAY || reply->elements < 6) throw RedisError("settling: unexpected reply");
    // Built from the reply and not from the verdict: the script may have refused a credit, capped
    // its factor or found the report settled before.
    board::ReportStatus status{job.rid, replyText(reply->element[0]), number(replyText(reply->element[1])),
                               replyText(reply->element[2])};
    const std::string total = replyText(reply->element[3]);
    const std::string week = replyText(reply->element[4]);
    const std::string wtotal = replyText(reply->element[5]);
    // Absolute totals that only grow: sent again, or late, they change nothing.
    if (number(total) > 0)
        expectOk(link_.command(keys::allTime(), {"ZADD", keys::allTime(), "GT", total, job.player}), "board");
    // The week comes from the player's hash, so it is the one wtotal belongs to, even when an
    // older job is settled again. It is empty for a player without any credit so far.
    if (!week.empty() && number(wtotal) > 0) {
        const std::string key = keys::weekly(week);
        expectOk(link_.command(key, {"ZADD", key, "GT", wtotal, job.player}), "weekly board");
        // Renewed with every write, so a weekly board goes 56 days after the last one, not after
        // its first.
        expectOk(link_.command(key, {"EXPIRE", key, std::to_string(kWeeklyKeepS)}), "weekly board");
    }
    return status;
}

// Ends a job's life in the stream. XACK takes it off the group's pending list, so claimStale() no
// longer finds it.
void BoardStore::finish(const Job& job) {
    expectOk(link_.command(keys::jobs(), {"XACK", keys::jobs(), keys::kVerifierGroup, job.entryId}), "ack");
    // Acknowledging alone leaves the entry, with its recording, in the stream; deleting it keeps
    // the stream from growing with finished jobs.
    expectOk(link_.command(keys::jobs(), {"XDEL", keys::jobs(), job.entryId}), "ack");
}

}  // namespace cf::server
