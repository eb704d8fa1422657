// A clean exit flushes: after Ctrl+C (SIGINT) or SIGTERM, in the window or
// headless, the database file alone holds every value, as after a flush, so a
// power cut right after the exit loses nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/store/sqlite_store.h"
#include "reliability/spawned_game.h"
#include "store/child_process.h"

namespace cf {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A session killed before any flush: its writes wait in the WAL.
void leaveUnflushedProgress(const fs::path& data) {
    fs::create_directories(data);
    const std::string child = test::inChild([&] {
        Log log;
        log.setSink({});
        auto* store = new SqliteStore(data / SqliteStore::kFileName, log);  // never closed: the process dies
        store->setInt("Mainscore", 77);
        store->setText("level0locked", "clear");
        store->setText("level1locked", "no");
        kill(getpid(), SIGKILL);
        return std::string("still alive");
    });
    ASSERT_EQ(child.find("the child died"), 0u) << child;
}

std::vector<StoredEntry> entriesOf(const fs::path& file) {
    Log log;
    log.setSink({});
    return SqliteStore(file, log).entries();
}

struct CleanExitCase {
    const char* name;
    std::vector<std::string> args;
    int signal;
    bool window;
    int exitCode;
};

void PrintTo(const CleanExitCase& c, std::ostream* out) { *out << c.name; }

const CleanExitCase kCleanExits[] = {
    {"HeadlessMenuCtrlC", {"play", "--headless", "--frames", "100000000"}, SIGINT, false, 128 + SIGINT},
    {"HeadlessMenuSigterm", {"play", "--headless", "--frames", "100000000"}, SIGTERM, false, 128 + SIGTERM},
    // Level 1 waits for its tutorial panels: the run never ends and never flushes by itself.
    {"HeadlessRunSigterm",
     {"run", "--headless", "--level", "1", "--frames", "100000000"},
     SIGTERM,
     false,
     128 + SIGTERM},
    // SDL turns both signals into its quit event, the one a closed window sends.
    {"WindowCtrlC", {"play", "--no-vsync"}, SIGINT, true, 0},
    {"WindowSigterm", {"run", "--level", "3", "--no-vsync"}, SIGTERM, true, 0},
};

class CleanExit : public ::testing::TestWithParam<CleanExitCase> {};

TEST_P(CleanExit, LeavesEverythingInTheDatabaseFile) {
    const CleanExitCase& c = GetParam();
    test::TempDir dir;
    const fs::path data = dir / "data";
    leaveUnflushedProgress(data);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    const fs::path file = data / SqliteStore::kFileName;
    ASSERT_GT(fs::file_size(file.string() + "-wal"), 0u);

    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--data-dir", data.string()});
    test::EnvChanges env = {{"ASAN_OPTIONS", "detect_leaks=0"}};  // Mesa's and libdbus's leaks, not ours
    if (c.window) env.insert({{"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "dummy"}});
    test::SpawnedGame game(args, env, dir.path());
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(game.waitUntilSignalsAreCaught(20s)) << game.errText();
    std::this_thread::sleep_for(300ms);  // into the loop: the menu seeds the store on its first frame
    game.signal(c.signal);
    const int status = game.wait();
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status << "\n" << game.errText();
    EXPECT_EQ(WEXITSTATUS(status), c.exitCode) << game.errText();

    // The database file alone, as a power cut would leave it if the WAL were lost.
    fs::create_directory(dir / "copy");
    fs::copy_file(file, dir / "copy" / SqliteStore::kFileName);
    const std::vector<StoredEntry> alone = entriesOf(dir / "copy" / SqliteStore::kFileName);
    const std::vector<StoredEntry> all = entriesOf(file);
    ASSERT_EQ(alone.size(), all.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(alone[i].key, all[i].key);
        EXPECT_EQ(alone[i].intValue, all[i].intValue) << all[i].key;
        EXPECT_EQ(alone[i].textValue, all[i].textValue) << all[i].key;
    }
    Log log;
    log.setSink({});
    const SqliteStore store(dir / "copy" / SqliteStore::kFileName, log);
    EXPECT_EQ(store.getInt("Mainscore"), 77);
    EXPECT_EQ(store.getText("level0locked"), "clear");
}

INSTANTIATE_TEST_SUITE_P(Cases, CleanExit, ::testing::ValuesIn(kCleanExits),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cf
