// Several processes on one data folder: game sessions, store commands and other
// programs at once. One session holds the folder; everything a process reports as
// saved is in the store afterwards; whatever it could not do it says and exits 1.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <chrono>
#include <map>
#include <regex>
#include <thread>

#include "app/run_binary.h"
#include "reliability/spawned_game.h"

namespace cf {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Waits until `pid` holds the folder: a holder writes its process id into the lock
// file once it has the lock (the file keeps the one before it until then).
bool waitForHolder(const fs::path& data, pid_t pid, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (test::readBytes(data / "colourflight.lock") == std::to_string(pid) + "\n") return true;
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

// A headless session that stays on level 1's instructions until it is killed.
std::vector<std::string> idleSession(const fs::path& data) {
    return {"run", "--headless", "--level", "1", "--frames", "100000000", "--data-dir", data.string()};
}

class SharedFolder : public ::testing::Test {
protected:
    test::RunResult run(std::vector<std::string> args) {
        args.insert(args.end(), {"--data-dir", data_.string()});
        return test::runColourflight(args);
    }

    test::TempDir dir_;
    fs::path data_ = dir_ / "data";
};

TEST_F(SharedFolder, ASecondSessionAndStoreChangesAreRefusedWhileReadsGoOn) {
    ASSERT_EQ(run({"store", "set", "Mainscore", "--int", "100"}).exitCode, 0);
    test::TempDir output;
    test::SpawnedGame session(idleSession(data_), {}, output.path());
    ASSERT_TRUE(session.started());
    ASSERT_TRUE(waitForHolder(data_, session.pid(), 10s)) << session.errText();

    const std::regex inUse("colourflight: the data folder '.*' is in use by process " + std::to_string(session.pid()) +
                           " .*");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"run", "--headless", "--level", "1", "--frames", "5"},
          {"autoplay", "--headless", "--level", "1"},
          {"store", "set", "Mainscore", "--int", "1000"},
          {"store", "wipe"}}) {
        SCOPED_TRACE(args.front() + " " + args[1]);
        const test::RunResult refused = run(args);
        const std::string line = test::refusalLine(refused, 1);
        EXPECT_TRUE(std::regex_match(line, inUse)) << line;
    }
    const test::RunResult dump = run({"store", "dump"});
    EXPECT_EQ(dump.exitCode, 0) << dump.err;
    EXPECT_NE(dump.out.find("Mainscore\tint\t100\n"), std::string::npos) << dump.out;
    const test::RunResult get = run({"store", "get", "Mainscore"});
    EXPECT_EQ(get.exitCode, 0) << get.err;
    EXPECT_EQ(get.out, "100\n");

    // A kill leaves nothing locked: the kernel lets go of the lock with the process.
    session.signal(SIGKILL);
    session.wait();
    const test::RunResult after = run({"store", "set", "Mainscore", "--int", "1000"});
    EXPECT_EQ(after.exitCode, 0) << after.err;
    EXPECT_EQ(run({"store", "get", "Mainscore"}).out, "1000\n");
}

// Sessions and store changes started together: each either did its work, and
// it is all in the store, or said that the folder was in use.
TEST_F(SharedFolder, ProcessesAtOnceLoseNothingTheyReportedAsSaved) {
    ASSERT_EQ(run({"store", "set", "Mainscore", "--int", "100"}).exitCode, 0);
    constexpr int kSessions = 4;
    constexpr int kChanges = 4;
    std::vector<std::thread> threads;
    std::vector<test::RunResult> sessions(kSessions), changes(kChanges);
    for (int i = 0; i < kSessions; ++i)
        threads.emplace_back([&, i] { sessions[i] = run({"autoplay", "--headless", "--level", "1"}); });
    for (int i = 0; i < kChanges; ++i) {
        threads.emplace_back([&, i] {
            changes[i] = run({"store", "set", "Key" + std::to_string(i), "--int", std::to_string(i + 1)});
        });
    }
    for (std::thread& thread : threads) thread.join();

    const std::regex earned(".*cleared in .* s, ([0-9]+) points earned\n");
    int expected = 100;
    int played = 0;
    for (const test::RunResult& result : sessions) {
        std::smatch match;
        if (result.exitCode == 0 && std::regex_match(result.out, match, earned)) {
            expected += std::stoi(match[1]);
            ++played;
            continue;
        }
        EXPECT_EQ(result.exitCode, 1) << result.out << result.err;
        EXPECT_NE(result.err.find("is in use by"), std::string::npos) << result.err.substr(0, 2000);
    }
    EXPECT_GE(played, 1);
    EXPECT_EQ(std::stoi(run({"store", "get", "Mainscore"}).out), expected);
    for (int i = 0; i < kChanges; ++i) {
        SCOPED_TRACE(i);
        const test::RunResult value = run({"store", "get", "Key" + std::to_string(i)});
        if (changes[i].exitCode == 0) {
            EXPECT_EQ(value.out, std::to_string(i + 1) + "\n");
        } else {
            EXPECT_EQ(changes[i].exitCode, 1);
            EXPECT_NE(changes[i].err.find("is in use by"), std::string::npos) << changes[i].err;
        }
    }
}

// Two store changes at once on a file that is not a database: the first moves it
// aside under the folder's lock, the second then finds the fresh store. Every
// moved file keeps the bytes it had, under a name of its own, and every change
// reported saved is kept.
TEST_F(SharedFolder, MovingABadFileAsideIsNeverRacedAndNeverReplacesAFile) {
    fs::create_directories(data_);
    const std::string garbage(5000, 'g');
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        test::writeBytes(data_ / "progress.sqlite", garbage + std::to_string(round));
        test::RunResult first, second;
        std::thread a([&] { first = run({"store", "set", "A", "--int", std::to_string(round)}); });
        std::thread b([&] { second = run({"store", "set", "B", "--int", std::to_string(round)}); });
        a.join();
        b.join();
        // On a slow machine the second may wait longer than it is willing to; then it says so.
        int saved = 0;
        for (const auto& [result, key] : {std::pair{&first, "A"}, std::pair{&second, "B"}}) {
            if (result->exitCode == 0) {
                ++saved;
                EXPECT_EQ(run({"store", "get", key}).out, std::to_string(round) + "\n") << key;
            } else {
                EXPECT_EQ(result->exitCode, 1) << result->err;
                EXPECT_NE(result->err.find("is in use by"), std::string::npos) << result->err;
            }
        }
        EXPECT_GE(saved, 1);
    }
    // Ten rounds within a few seconds share timestamps: each moved file got a name of its own.
    std::map<std::string, int> rounds;
    for (const fs::directory_entry& entry : fs::directory_iterator(data_)) {
        const std::string name = entry.path().filename().string();
        if (name.find(".corrupt-") == std::string::npos || name.ends_with("-wal") || name.ends_with("-shm")) continue;
        const std::string bytes = test::readBytes(entry.path());
        ASSERT_TRUE(bytes.starts_with(garbage)) << name;
        ++rounds[bytes.substr(garbage.size())];
    }
    EXPECT_EQ(rounds.size(), 10u);
    for (const auto& [round, count] : rounds) EXPECT_EQ(count, 1) << "round " << round;
}

// Another program writing to the database for three seconds (longer than one
// write waits): the change waits in memory and is saved once the database is free.
TEST_F(SharedFolder, ABusyDatabaseIsWaitedForNotGivenUp) {
    ASSERT_EQ(run({"store", "set", "Mainscore", "--int", "100"}).exitCode, 0);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((data_ / "progress.sqlite").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; INSERT OR REPLACE INTO kv VALUES('Other', 0, 1)", nullptr, nullptr,
                           nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(other);
    std::thread release([other] {
        std::this_thread::sleep_for(3s);
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(other);
    });
    const test::RunResult changed = run({"store", "set", "Mainscore", "--int", "200"});
    release.join();
    EXPECT_EQ(changed.exitCode, 0) << changed.err;
    EXPECT_NE(changed.err.find("is busy"), std::string::npos) << changed.err;
    EXPECT_EQ(changed.err.find("cannot be saved"), std::string::npos) << changed.err;
    EXPECT_EQ(run({"store", "get", "Mainscore"}).out, "200\n");
    EXPECT_EQ(run({"store", "get", "Other"}).out, "1\n");
}

}  // namespace
}  // namespace cf
