// The board's figures on this machine, loopback only, bounded in time and count:
//   board_load accept  [--players 200] [--seconds 5]   reports accepted per second and their
//                      latency, the server pinned to 2 cores, Redis to a third
//   board_load verify  [--repeat 10]                    recordings verified per second on one
//                      core: the headless flight of the pilot's runs, split into the
//                      session's start and the frames
//   board_load million [--players 1000000]              Redis memory per player and rank
//                      lookups at that size
// Each prints its rows; nothing here is a test.
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <random>
#include <sstream>
#include <thread>

#include "board/base64url.h"
#include "board/protocol.h"
#include "board/report_id.h"
#include "board/signing.h"
#include "server/board_keys.h"
#include "server/redis_link.h"
#include "server/replay_unpack.h"
#include "server/run_proof.h"
#include "server/support/board_fixture.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace cf;

// Whole and fractional milliseconds since t, read from the steady clock, so a change of the
// system's time cannot bend a latency.
double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// Limits a process or thread to cores firstCore to firstCore + cores - 1. A pid of 0 means the
// calling thread, and threads it starts later inherit the limit. A failure is only reported, and
// the figures that follow then come from an unpinned process.
void pin(pid_t pid, int firstCore, int cores) {
    cpu_set_t set;
    CPU_ZERO(&set);
    // The range is half open: firstCore 0 with 2 cores sets cores 0 and 1, and firstCore 2 with 1
    // core sets core 2 alone.
    for (int c = firstCore; c < firstCore + cores; ++c) CPU_SET(c, &set);
    if (sched_setaffinity(pid, sizeof set, &set) != 0) std::cerr << "board_load: could not pin " << pid << '\n';
}

// Picks one measured value, without interpolating, by partly sorting the caller's vector in place.
// The order of the samples is lost, but further calls on the same vector still give the right
// answer. An empty vector gives 0.
double percentile(std::vector<double>& values, double p) {
    if (values.empty()) return 0.0;
    // The index is p times the count, rounded down and held to the last element: 200 values at
    // 0.99 give index 198, and 10 values at 0.99 give index 9.
    const std::size_t at =
        std::min(values.size() - 1, static_cast<std::size_t>(p * static_cast<double>(values.size())));
    std::nth_element(values.begin(), values.begin() + static_cast<long>(at), values.end());
    return values[at];
}

// The first match wins. A name that stands last, with no value after it, is passed over and gives
// the fallback; a value that does not start with a number makes std::stol throw.
long option(const std::vector<std::string>& args, const std::string& name, long fallback) {
    for (std::size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == name) return std::stol(args[i + 1]);
    return fallback;
}

// The level is 1 unless the caller gives another: verify also asks for level 12.
std::string level1Recording(const std::filesystem::path& folder, int level = 1) {
    return test::recordRun({level, 0, 0, {}}, folder);
}

// Reports accepted per second by a server on 2 cores, 200 players each on its own
// kept-alive connection sending back to back.
int accept(const std::vector<std::string>& args) {
    // Each player becomes one thread with its own connection, so this is also the number of client
    // threads.
    const int players = static_cast<int>(option(args, "--players", 200));
    const double seconds = static_cast<double>(option(args, "--seconds", 5));
    test::TempFolder folder("cf-board-load-");
    const std::string replay = level1Recording(folder.path());
    const std::string compressed = test::compressForReport(replay);
    std::printf("| %-44s | %10s | %9s | %9s | %9s |\n", "reports (200 players, server on 2 cores)", "accepted/s",
                "p50 ms", "p99 ms", "refused");
    // As the board runs (fsync on every write), and with Redis's fsync once a second:
    // the difference is what the disk's flushes cost.
    for (const std::string fsync : {"always", "everysec"}) {
        // The fsync policy is an option Redis is started with, so each policy gets its own board,
        // and its players have to sign in afresh.
        test::BoardFixture board({"--threads", "8", "--player-rate", "0", "--address-rate", "0"}, "",
                                 {"--appendfsync", fsync});
        pin(board.server().pid(), 0, 2);
        std::string redisPid = board.redis().cli({"INFO", "server"});
        // Redis gives its own pid in a line such as process_id:1234. The 11 skips the label, and
        // std::stoi stops at the line's end. Without that line Redis stays unpinned.
        const std::size_t at = redisPid.find("process_id:");
        if (at != std::string::npos) pin(std::stoi(redisPid.substr(at + 11)), 2, 1);
        // This has to come before the player threads are started, because they take their cores
        // from this thread.
        pin(0, 3, std::max(1u, std::thread::hardware_concurrency() - 3));  // the players: the other cores
        std::vector<board::KeyPair> keys;
        {
            // Every key signs in before anything is timed, and this client is gone by then.
            // Afterwards the keys are only read, so the player threads share them without a lock.
            test::BoardClient client = board.client();
            for (int i = 0; i < players; ++i) {
                keys.push_back(board::makeKeyPair());
                client.signedRequest(keys.back(), "POST", "/v1/signin", R"({"name":"Bench Pilot"})");
            }
        }
        for (const std::string kind : {"chest", "run"}) {
            std::atomic<long> accepted{0}, refused{0};
            // Each thread appends only to its own player's vector and the outer one keeps its
            // size, so the latencies need no lock. The two counters are shared by the threads and
            // therefore atomic.
            std::vector<std::vector<double>> latencies(static_cast<std::size_t>(players));
            std::vector<std::thread> threads;
            // The start lies 200 ms ahead, which gives the threads time to connect; they then
            // sleep until the same moment and begin together.
            const Clock::time_point start = Clock::now() + std::chrono::milliseconds(200);
            const Clock::time_point end = start + std::chrono::milliseconds(static_cast<long>(seconds * 1000));
            for (int p = 0; p < players; ++p) {
                threads.emplace_back([&, p] {
                    test::BoardClient client = board.client();
                    client.request("GET", "/v1/health");  // the connection, before the clock starts
                    std::this_thread::sleep_until(start);
                    // The time is checked before each request, so one already under way at the end
                    // is still finished and counted.
                    while (Clock::now() < end) {
                        const std::string rid = board::randomHex32();
                        const std::string body =
                            kind == "chest" ? board::toJson(board::ChestReport{rid, 150})
                                            : board::toJson(board::RunReport{rid, 1, 0, 0, 25, "cleared", compressed});
                        // The body is already built here, so the latency covers the signed request
                        // and its answer but not the JSON. Refused reports add their latency too.
                        const Clock::time_point t = Clock::now();
                        const test::Answer a = client.signedRequest(keys[static_cast<std::size_t>(p)], "POST",
                                                                    kind == "chest" ? "/v1/chest" : "/v1/runs", body);
                        latencies[static_cast<std::size_t>(p)].push_back(msSince(t));
                        (a.status == 202 ? accepted : refused)++;
                    }
                });
            }
            // Only after the joins are the latencies complete and no longer written to, so the
            // merge below must stay behind them.
            for (std::thread& t : threads) t.join();
            std::vector<double> all;
            for (auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
            const std::string row = kind + " reports, appendfsync " + fsync;
            std::printf("| %-44s | %10.0f | %9.2f | %9.2f | %9ld |\n", row.c_str(),
                        static_cast<double>(accepted) / seconds, percentile(all, 0.5), percentile(all, 0.99),
                        refused.load());
            board.redis().cli({"DEL", server::keys::jobs()});  // the next row starts from the same queue
        }
    }
    std::printf("(run reports carry the pilot's level-1 recording: %zu bytes as a file, %zu as sent)\n", replay.size(),
                compressed.size());
    return 0;
}

// Recordings verified on one core.
int verify(const std::vector<std::string>& args) {
    const int repeat = static_cast<int>(option(args, "--repeat", 10));
    test::TempFolder folder("cf-board-verify-");
    // Set before any work starts, so all the timed work of this mode shares core 0.
    pin(0, 0, 1);
    std::printf("| %-28s | %7s | %8s | %10s | %10s | %10s | %12s |\n", "recording", "frames", "run s", "unpack ms",
                "start ms", "fly ms", "us per frame");
    for (int level : {1, 12}) {
        const std::string file = level1Recording(folder.path(), level);
        board::RunReport claim;
        {
            // The claim repeats the outcome and points the recording itself holds, so the proof is
            // asked about a claim that agrees with it. The probe is dropped before the timing
            // starts.
            const cf::server::Unpacked probe = cf::server::unpackReplay(test::compressForReport(file));
            claim.level = level;
            claim.outcome = probe.replay->result.outcome;
            claim.points = probe.replay->result.points;  // from an empty store: the run's own points
        }
        const std::string sent = test::compressForReport(file);
        std::vector<double> unpackMs, flyMs, startMs;
        std::size_t frames = 0;
        double runSeconds = 0;
        std::string verdict;
        for (int i = 0; i < repeat; ++i) {
            Clock::time_point t = Clock::now();
            cf::server::Unpacked unpacked = cf::server::unpackReplay(sent);
            unpackMs.push_back(msSince(t));
            frames = unpacked.replay->frames.size();
            // Reset in each round, since every round unpacks the same recording and the sum would
            // otherwise grow with the repeat count. The summing falls between two timings and is
            // in neither.
            runSeconds = 0;
            for (const auto& f : unpacked.replay->frames) runSeconds += f.realSeconds;
            std::ostringstream quiet;
            t = Clock::now();
            const cf::server::Proof proof = cf::server::proveRun(claim, *unpacked.replay, quiet);
            flyMs.push_back(msSince(t));
            verdict = proof.verdict.credit ? "credited" : proof.verdict.reason;
            // The same session with ten frames: what opening and closing it costs.
            cf::replay::Replay opening = *unpacked.replay;
            // The copy is cut before the clock is read again. The minimum keeps a recording
            // shorter than 10 frames from being padded with empty ones.
            opening.frames.resize(std::min<std::size_t>(10, opening.frames.size()));
            t = Clock::now();
            // The verdict on the cut flight is ignored; only its time is wanted.
            cf::server::proveRun(claim, opening, quiet);
            startMs.push_back(msSince(t));
        }
        const double fly = percentile(flyMs, 0.5), opening = percentile(startMs, 0.5);
        const std::string name = "level " + std::to_string(level) + " (" + claim.outcome + ", " + verdict + ")";
        // The last column takes the short flight's time off the whole flight's and spreads the
        // rest over the frames beyond the first 10. With 60 ms, 6 ms and 2710 frames, that is 54
        // ms over 2700 frames, or 20 us each.
        std::printf("| %-28s | %7zu | %8.1f | %10.2f | %10.2f | %10.2f | %12.2f |\n", name.c_str(), frames, runSeconds,
                    percentile(unpackMs, 0.5), opening, fly,
                    1000.0 * (fly - opening) / static_cast<double>(frames - 10));
    }
    std::printf("(medians of %d; one core; \"start\" is a flight of 10 frames: the session's opening and closing)\n",
                repeat);
    return 0;
}

// A million players in Redis: memory, and rank lookups at that size.
int million(const std::vector<std::string>& args) {
    const long players = option(args, "--players", 1000000);
    test::TempFolder folder("cf-board-million-");
    // Declared after the folder and before the link, so on return the link goes first, then Redis,
    // and the folder holding its data last.
    test::RedisFixture redis(folder.path() / "redis");
    server::RedisLink link(server::parseRedisAddresses(redis.address()));
    const auto usedMemory = [&] {
        const std::string info = redis.cli({"INFO", "memory"});
        // The colon in the label keeps used_memory_rss and its like from matching; the 12 skips
        // the label to the number.
        const std::size_t at = info.find("used_memory:");
        return std::stoll(info.substr(at + 12));
    };
    // Taken before the first player is written, so that what an empty Redis uses is left out of
    // the figures.
    const long long before = usedMemory();
    const std::string week = board::isoWeek(test::unixNow());
    // A fixed seed gives the same ids and totals on every run, so two runs load the same data.
    std::mt19937_64 random(7);
    std::vector<std::string> sample;
    const Clock::time_point loadStart = Clock::now();
    // The count moves on in the inner loop. A batch holds up to 1000 players with three commands
    // each: 2500 players go out as 1000, 1000 and 500.
    for (long done = 0; done < players;) {
        std::vector<std::pair<std::string, std::vector<std::string>>> batch;
        for (int i = 0; i < 1000 && done < players; ++i, ++done) {
            std::string keyBytes(32, '\0');
            for (char& c : keyBytes) c = static_cast<char>(random());
            const std::string id = board::base64url(keyBytes);
            const std::string total = std::to_string(random() % 2000000);
            const std::string wtotal = std::to_string(random() % 20000);
            // Each entry pairs the key a command works on with the command's words. A player takes
            // one hash and one entry in each of the two boards.
            batch.push_back(
                {server::keys::player(id),
                 {"HSET", server::keys::player(id), "name", "Pilot-" + id.substr(0, 4), "created", "1798848000",
                  "total", total, "week", week, "wtotal", wtotal, "flown_ms", "3600000", "pending", "0"}});
            batch.push_back({server::keys::allTime(), {"ZADD", server::keys::allTime(), total, id}});
            batch.push_back({server::keys::weekly(week), {"ZADD", server::keys::weekly(week), wtotal, id}});
            // About one player in 50 is kept for the lookups. At a million players the limit of
            // 10000 is reached near the half-way point, so later players are not sampled.
            if (sample.size() < 10000 && random() % 50 == 0) sample.push_back(id);
        }
        link.commands(batch);
    }
    const double loadS = msSince(loadStart) / 1000.0;
    const long long after = usedMemory();
    // Redis's own figure for the all-time sorted set alone, while the difference in used memory
    // also holds the hashes and the weekly board.
    const long long boardBytes =
        server::replyInt(link.command(server::keys::allTime(), {"MEMORY", "USAGE", server::keys::allTime()}).get());
    std::vector<double> rankUs, aroundUs;
    for (const std::string& id : sample) {
        Clock::time_point t = Clock::now();
        // Ranks count from the highest total, starting at 0. The lookups go one after another, so
        // each time is that of a single call.
        link.command(server::keys::allTime(), {"ZREVRANK", server::keys::allTime(), id});
        rankUs.push_back(msSince(t) * 1000.0);
        t = Clock::now();
        // Both ends are included and count from 0, so this reads 11 entries, the 100001st to the
        // 100011th. It does not depend on the id, and with 100000 players or fewer it finds
        // nothing.
        link.command(server::keys::allTime(), {"ZREVRANGE", server::keys::allTime(), "100000", "100010", "WITHSCORES"});
        aroundUs.push_back(msSince(t) * 1000.0);
    }
    std::printf("| %-40s | %14s |\n", "figure", "value");
    std::printf("| %-40s | %14ld |\n", "players loaded", players);
    std::printf("| %-40s | %14.1f |\n", "load time s (pipelined, AOF fsync always)", loadS);
    std::printf("| %-40s | %14.1f |\n", "Redis used_memory MiB", static_cast<double>(after - before) / 1048576.0);
    std::printf("| %-40s | %14.0f |\n", "bytes per player (hash + 2 board entries)",
                static_cast<double>(after - before) / static_cast<double>(players));
    std::printf("| %-40s | %14.0f |\n", "bytes per player in the all-time board",
                static_cast<double>(boardBytes) / static_cast<double>(players));
    std::printf("| %-40s | %14.1f |\n", "rank lookup p50 us (round trip)", percentile(rankUs, 0.5));
    std::printf("| %-40s | %14.1f |\n", "rank lookup p99 us (round trip)", percentile(rankUs, 0.99));
    std::printf("| %-40s | %14.1f |\n", "11 entries around rank 100001 p50 us", percentile(aroundUs, 0.5));
    // What each run leaves for the days its state and its identity are kept.
    const long runs = std::min<long>(200000, players);
    // A new baseline, so the players loaded above do not count towards the cost of a run.
    const long long beforeRuns = usedMemory();
    for (long done = 0; done < runs;) {
        std::vector<std::pair<std::string, std::vector<std::string>>> batch;
        for (int i = 0; i < 1000 && done < runs; ++i, ++done) {
            // The runs go round the sample: with 10000 ids the run numbered 10000 is the first
            // id's again, and 200000 runs make 20 for each.
            const std::string& id = sample[static_cast<std::size_t>(done) % sample.size()];
            const std::string rid = board::randomHex32();
            const std::string report = server::keys::report(id, rid);
            batch.push_back({report,
                             {"HSET", report, "status", "credited", "kind", "run", "received", "1798848000", "points",
                              "25", "reason", ""}});
            // EXPIRE acts only on a key that exists, so it follows the HSET. 604800 seconds are 7
            // days, far longer than the time until the memory is read.
            batch.push_back({report, {"EXPIRE", report, "604800"}});
            // The hash of the run's random id takes the place of a recording's hash, which gives
            // each run its own key without making a recording.
            const std::string digest = server::keys::recording(board::sha256Hex(rid));
            batch.push_back({digest, {"SET", digest, id + "/" + rid + "/1798848000", "EX", "604800"}});
        }
        link.commands(batch);
    }
    std::printf("| %-40s | %14.0f |\n", "bytes per run (state + identity, 7 days)",
                static_cast<double>(usedMemory() - beforeRuns) / static_cast<double>(runs));
    const std::string stats = redis.cli({"INFO", "commandstats"});
    const std::size_t at = stats.find("cmdstat_zrevrank:");
    // Redis lists a command here only once it has been called, so with an empty sample there is no
    // such line and nothing is printed.
    if (at != std::string::npos)
        std::printf("(Redis's own time: %s)\n", stats.substr(at, stats.find('\n', at) - at).c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Checked before the mode is looked at, so verify stops here as well when Redis is missing.
    // That exits with 1, an unknown mode with 2.
    if (!test::redisAvailable()) {
        std::cerr << "board_load: redis-server is not installed (scripts/setup.sh installs it)\n";
        return 1;
    }
    const std::string what = args.empty() ? "" : args[0];
    if (what == "accept") return accept(args);
    if (what == "verify") return verify(args);
    if (what == "million") return million(args);
    std::cerr << "board_load: accept | verify | million (see bench/board_load.cpp)\n";
    return 2;
}
