// The game killed with SIGKILL at random moments, over and over, on one data
// folder: after every kill the database opens, passes SQLite's integrity check,
// and holds exactly what the game had written, and the next start runs normally.
//
// The oracle is the journal a JournalingStore keeps beside the store: a line
// before each write and one after it returned. Replaying the finished writes must
// give the store's contents exactly; a write in flight at the kill may or may not
// have landed, and nothing else may differ.
//
// 30 kills by default; CF_KILL_ROUNDS sets another number (CI's long step: 200).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <thread>

#include "engine/store/journaling_store.h"
#include "engine/store/sqlite_store.h"
#include "reliability/game_session.h"
#include "reliability/journal_oracle.h"
#include "reliability/random_player.h"
#include "store/integrity.h"
#include "store/temp_dir.h"

namespace cf {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

int killRounds() {
    const char* text = std::getenv("CF_KILL_ROUNDS");
    const int rounds = text ? std::atoi(text) : 0;
    return rounds > 0 ? rounds : 30;
}

test::SessionStart startFor(std::uint64_t seed) {
    test::SessionStart start;
    start.seed = seed;
    start.platform = seed % 2 ? PlatformProfile::AndroidSim : PlatformProfile::Desktop;
    start.runLevel = seed % 3 == 0 ? static_cast<int>(1 + seed % 30) : 0;
    start.developer = seed % 4 == 0;  // the menu's D key wipes the store: wipes are journaled too
    return start;
}

// The child: the game under random input until it is killed. Never returns.
[[noreturn]] void playUntilKilled(const fs::path& data, const fs::path& journal, std::uint64_t seed) {
    Log storeLog;
    storeLog.setSink({});
    auto store = std::make_unique<JournalingStore>(SqliteStore::open(data, storeLog), journal);
    try {
        const auto game = test::startSession(data, startFor(seed), storeLog, {}, std::move(store));
        test::RandomPlayer player(*game, seed);
        for (;;) player.playFrame();
    } catch (...) {
        _exit(3);  // the parent sees an exit where a kill was due
    }
}

struct Tally {
    int kills = 0;
    int survived = 0;
    long valuesChecked = 0;
    long writesJournaled = 0;
    long wipes = 0;
};

TEST(KillTest, NothingWrittenIsLostAndTheNextStartRunsNormally) {
    test::TempDir dir;
    const fs::path data = dir / "data";
    const fs::path journal = dir / "journal";
    const fs::path file = data / SqliteStore::kFileName;
    std::mt19937_64 random(20261223);
    test::JournalOracle oracle;
    Tally tally;
    const int rounds = killRounds();

    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("kill " + std::to_string(round + 1));
        const std::uint64_t seed = random();
        const std::size_t linesBefore = readJournal(journal).size();
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) playUntilKilled(data, journal, seed);

        // Killed only once the store is open, so every start is seen to succeed;
        // the kill then falls anywhere from the first frame to a few hundred in.
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        while (readJournal(journal).size() <= linesBefore && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(1ms);
        std::this_thread::sleep_for(std::chrono::milliseconds(random() % 300));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ++tally.kills;
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the game ended by itself (status " << status << ") with seed " << seed;

        const test::JournalOracle::Session session = oracle.readSession(journal);
        ASSERT_EQ(session.problem, "") << "seed " << seed;
        EXPECT_EQ(session.openedAs, "persistent") << "the start after the previous kill lost its file";
        EXPECT_EQ(session.inMemory, 0) << "the store fell back to memory, seed " << seed;
        tally.writesJournaled += session.writes;
        tally.wipes += session.wipes;

        ASSERT_EQ(test::integrityVerdict(file), "ok") << "seed " << seed;
        Log log;
        CapturedLog captured(log);
        std::vector<StoredEntry> stored;
        {
            const SqliteStore store(file, log);
            EXPECT_TRUE(store.isPersistent());
            stored = store.entries();
        }
        EXPECT_TRUE(captured.lines().empty()) << captured.lines().front();
        const bool matches = oracle.accept(stored, session);
        EXPECT_TRUE(matches) << "seed " << seed << "\nstore:   " << test::JournalOracle::describe(stored)
                             << "\njournal: " << test::JournalOracle::describe(oracle.expected().entries())
                             << (session.pending ? "\nin flight: " + std::string(1, session.pending->op) + " " +
                                                       session.pending->key + " " + session.pending->value
                                                 : "");
        if (!matches) break;
        tally.valuesChecked += static_cast<long>(stored.size());
        ++tally.survived;
    }

    // The start after the last kill, in this process: it opens on exactly the
    // journal's progress, and the menu runs on it.
    Log storeLog;
    std::vector<std::string> lines;
    const auto game =
        test::startSession(data, {}, storeLog, [&lines](std::string_view line) { lines.emplace_back(line); });
    const std::vector<StoredEntry> atStart = game->engine().store().entries();
    EXPECT_TRUE(oracle.accept(atStart, {}))
        << "store:   " << test::JournalOracle::describe(atStart)
        << "\njournal: " << test::JournalOracle::describe(oracle.expected().entries());
    game->step(120);
    EXPECT_TRUE(game->engine().store().isPersistent());
    for (const std::string& line : lines) EXPECT_EQ(line.find("store:"), std::string::npos) << line;
    EXPECT_EQ(game->engine().scenes().activeSceneName(), "Mainmenu");
    std::cout << "kills: " << tally.kills << ", survived: " << tally.survived
              << ", values checked: " << tally.valuesChecked << ", writes journaled: " << tally.writesJournaled
              << " (wipes " << tally.wipes << "), writes in flight that landed: " << oracle.landedInFlight() << "\n";
    EXPECT_EQ(tally.survived, rounds);
}

}  // namespace
}  // namespace cf
