// The smaller ways progress could be lost or a command could pass for a success,
// each through the binary: a data folder removed during a run, store reads that
// made files, a relative HOME, closed or broken standard streams, a run count at
// its largest, another program's database, a data folder with too long a path.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

#include "app/run_binary.h"
#include "reliability/as_player.h"
#include "reliability/spawned_game.h"
#include "store/scratch_mount.h"

namespace cf {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class SmallerFaults : public ::testing::Test {
protected:
    test::EnvChanges env() const { return {{"XDG_CONFIG_HOME", (dir_ / "config").string()}}; }
    std::vector<std::string> with(std::vector<std::string> args, const fs::path& data) const {
        args.insert(args.end(), {"--data-dir", data.string()});
        return args;
    }
    test::RunResult game(std::vector<std::string> args) const {
        return test::runColourflight(with(std::move(args), data_), env());
    }
    std::string mainscore() const { return game({"store", "get", "Mainscore"}).out; }

    test::TempDir dir_;
    fs::path data_ = dir_ / "data";
};

bool waitFor(const std::function<bool()>& condition) {
    const auto limit = std::chrono::steady_clock::now() + 60s;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > limit) return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

// The folder goes while the game runs (held still by SIGSTOP meanwhile): what it
// saved since went into deleted files, so the run does not pass for a success.
TEST_F(SmallerFaults, ADataFolderRemovedDuringARunIsAFailure) {
    test::TempDir output;
    test::SpawnedGame run(with({"run", "--headless", "--level", "2", "--frames", "3000"}, data_), env(), output.path());
    ASSERT_TRUE(
        waitFor([&] { return test::readBytes(data_ / "colourflight.log").find("Score after") != std::string::npos; }));
    run.signal(SIGSTOP);
    fs::remove_all(data_);
    run.signal(SIGCONT);
    const int status = run.wait();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1) << run.errText();
    EXPECT_NE(run.errText().find("was removed or replaced while the game ran"), std::string::npos) << run.errText();
}

// `store get` and `store dump` read: on a new folder they make no database (nor
// the folder), and the answer is "no such key", as on an empty store.
TEST_F(SmallerFaults, StoreReadsOnANewFolderMakeNothing) {
    const test::RunResult got = game({"store", "get", "Mainscore"});
    EXPECT_EQ(got.exitCode, 1);
    EXPECT_EQ(got.err, "colourflight: no key 'Mainscore' in the store\n");
    const test::RunResult dump = game({"store", "dump"});
    EXPECT_EQ(dump.exitCode, 0) << dump.err;
    EXPECT_EQ(dump.out, "");
    EXPECT_FALSE(fs::exists(data_));
}

// On a folder the player cannot write, the saved progress is still printed.
TEST_F(SmallerFaults, StoreReadsOnAReadOnlyFolderPrintTheProgress) {
    if (!test::canActAsAnotherUser()) GTEST_SKIP() << "needs root to act as an unprivileged player";
    const fs::path home = dir_ / "home";
    fs::create_directories(home / "config");
    test::giveToUnprivilegedUser(dir_.path());
    if (const std::string why = test::whyUnprivilegedUserCannotReach(dir_.path()); !why.empty()) GTEST_SKIP() << why;
    ASSERT_EQ(test::runAsPlayer(home, with({"store", "set", "Mainscore", "--int", "5004"}, data_)).exitCode, 0);
    fs::permissions(data_, fs::perms(0500));
    const test::RunResult got = test::runAsPlayer(home, with({"store", "get", "Mainscore"}, data_));
    EXPECT_EQ(got.exitCode, 0) << got.err;
    EXPECT_EQ(got.out, "5004\n");
    const test::RunResult dump = test::runAsPlayer(home, with({"store", "dump"}, data_));
    EXPECT_EQ(dump.exitCode, 0) << dump.err;
    EXPECT_EQ(dump.out, "Mainscore\tint\t5004\n");
    fs::permissions(data_, fs::perms(0700));
}

// On a full disk too.
TEST_F(SmallerFaults, StoreReadsOnAFullDiskPrintTheProgress) {
    std::string why;
    const fs::path disk = dir_ / "disk";
    const auto mounted = test::ScratchMount::smallDisk(disk, 256 * 1024, why);
    if (!mounted) GTEST_SKIP() << why;
    const fs::path data = disk / "data";
    ASSERT_EQ(test::runColourflight(with({"store", "set", "Mainscore", "--int", "5004"}, data), env()).exitCode, 0);
    {
        std::ofstream filler(disk / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {
        }
    }
    const test::RunResult got = test::runColourflight(with({"store", "get", "Mainscore"}, data), env());
    EXPECT_EQ(got.exitCode, 0) << got.err;
    EXPECT_EQ(got.out, "5004\n");
    const test::RunResult dump = test::runColourflight(with({"store", "dump"}, data), env());
    EXPECT_EQ(dump.out, "Mainscore\tint\t5004\n") << dump.err;
}

// A relative HOME is no home: the progress would land under whatever folder the
// game was started in.
TEST_F(SmallerFaults, ARelativeHomeIsNoDataFolder) {
    const fs::path cwd = fs::current_path();
    fs::current_path(dir_.path());
    const test::RunResult result = test::runColourflight({"store", "set", "Mainscore", "--int", "1"},
                                                         {{"HOME", "relative-home"}, {"XDG_DATA_HOME", std::nullopt}});
    fs::current_path(cwd);
    EXPECT_NE(test::refusalLine(result, 2).find("no data folder"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir_ / "relative-home"));
}

// The game with its stderr set up by `prepare` (actions on descriptor 2); its exit status.
int runWithStderr(const std::vector<std::string>& args, const test::EnvChanges& env,
                  const std::function<void(posix_spawn_file_actions_t&)>& prepare, const fs::path& outFile) {
    std::vector<std::string> argStrings{CF_BINARY};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<std::string> envStrings = test::environmentWith(env);
    const std::vector<char*> argv = test::execList(argStrings);
    const std::vector<char*> envp = test::execList(envStrings);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    prepare(actions);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, CF_BINARY, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

// `2>&-`: the lock file must not become descriptor 2 and fill with the log.
TEST_F(SmallerFaults, AClosedStderrLeavesTheLockFileItsOwn) {
    const int status = runWithStderr(
        with({"run", "--headless", "--level", "2", "--verbose"}, data_), env(),
        [](posix_spawn_file_actions_t& actions) { posix_spawn_file_actions_addclose(&actions, 2); }, dir_ / "stdout");
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string lock = test::readBytes(data_ / "colourflight.lock");
    EXPECT_LE(lock.size(), 12u) << "a process id and a newline, not the log: " << lock.substr(0, 200);
    EXPECT_NE(mainscore(), "");
}

// `2>&1 | head -1` on stderr alone: the reader goes away, the game plays on and saves.
TEST_F(SmallerFaults, AStderrPipeWithoutAReaderNeitherKillsNorLoses) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ::close(ends[0]);  // nobody reads
    const int status = runWithStderr(
        with({"run", "--headless", "--level", "2", "--verbose"}, data_), env(),
        [&ends](posix_spawn_file_actions_t& actions) { posix_spawn_file_actions_adddup2(&actions, ends[1], 2); },
        dir_ / "stdout");
    ::close(ends[1]);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_NE(test::readBytes(dir_ / "stdout").find("game over"), std::string::npos);
    EXPECT_NE(mainscore(), "");
}

void runStatements(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

std::string firstColumn(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    std::string value = "(none)";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* select = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &select, nullptr) == SQLITE_OK && sqlite3_step(select) == SQLITE_ROW)
            value = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        sqlite3_finalize(select);
    }
    sqlite3_close(db);
    return value;
}

// A level flown 2^31-1 times (a file edited by hand): the count stays there.
TEST_F(SmallerFaults, ARunCountAtItsLargestStaysThere) {
    ASSERT_EQ(game({"run", "--headless", "--level", "2"}).exitCode, 0);
    runStatements(data_ / "progress.sqlite", "UPDATE level_runs SET attempts = 2147483647 WHERE level = 2");
    const test::RunResult again = game({"run", "--headless", "--level", "2"});
    EXPECT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(firstColumn(data_ / "progress.sqlite", "SELECT attempts FROM level_runs WHERE level = 2"), "2147483647");
}

// Another program's database where the progress belongs: not the game's to change.
TEST_F(SmallerFaults, AnotherProgramsDatabaseIsLeftAsItIs) {
    fs::create_directory(data_);
    runStatements(data_ / "progress.sqlite", "CREATE TABLE notes(text); INSERT INTO notes VALUES('mine')");
    const std::string before = test::readBytes(data_ / "progress.sqlite");
    const test::RunResult result = game({"run", "--headless", "--level", "2"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("is a database of another program (tables notes"), std::string::npos) << result.err;
    EXPECT_EQ(test::readBytes(data_ / "progress.sqlite"), before);
    EXPECT_EQ(firstColumn(data_ / "progress.sqlite", "SELECT count(*) FROM sqlite_master WHERE name = 'kv'"), "0");
}

// Past SQLite's path limit the progress cannot be opened: said at once, nothing made.
TEST_F(SmallerFaults, ADataFolderWithTooLongAPathIsRefusedAtOnce) {
    fs::path deep = dir_.path();
    while (deep.string().size() < 520) deep /= std::string(100, 'd');
    for (const std::vector<std::string>& args : {std::vector<std::string>{"run", "--headless", "--level", "2"},
                                                 {"store", "set", "Mainscore", "--int", "1"},
                                                 {"store", "dump"}}) {
        SCOPED_TRACE(args.front() + " " + args[1]);
        const test::RunResult result = test::runColourflight(with(args, deep), env());
        EXPECT_NE(test::refusalLine(result, 2).find("has too long a path"), std::string::npos);
    }
    EXPECT_FALSE(fs::exists(dir_ / std::string(100, 'd')));
}

}  // namespace
}  // namespace cf
