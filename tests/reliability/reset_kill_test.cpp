// "Reset progress" killed at each of its steps: the file then holds the progress
// as it was before the reset or as the reset left it, never a mix of the two (half
// the lock keys, the old run records under first-start keys).
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "app/platform_services.h"
#include "engine/headless/headless_game.h"
#include "engine/store/sqlite_store.h"
#include "menu/_MENU.h"
#include "platform/run_stats.h"
#include "scenes/game_install.h"
#include "scenes/menu_scene.h"
#include "state/game_session.h"
#include "store/temp_dir.h"

namespace cf {
namespace {

namespace fs = std::filesystem;

// Every row of both tables, as text: what a later start would load.
std::string contentsOf(const fs::path& file) {
    sqlite3* db = nullptr;
    std::string text;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return "cannot open";
    for (const char* sql : {"SELECT key || '=' || quote(value) FROM kv ORDER BY key",
                            "SELECT 'run ' || level || ' ' || attempts || ' ' || best_percent FROM level_runs ORDER "
                            "BY level"}) {
        sqlite3_stmt* select = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &select, nullptr) != SQLITE_OK) {
            text += std::string("no table: ") + sqlite3_errmsg(db) + "\n";
            continue;
        }
        while (sqlite3_step(select) == SQLITE_ROW) {
            text += reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
            text += '\n';
        }
        sqlite3_finalize(select);
    }
    sqlite3_close(db);
    return text;
}

// The game on `folder`'s progress, its menu open: the composition a session makes.
struct MenuOnFile {
    Log log;
    std::unique_ptr<HeadlessGame> game;
    SqliteStore* store = nullptr;

    explicit MenuOnFile(const fs::path& folder) {
        EngineConfig config;
        auto sqlite = std::make_unique<SqliteStore>(folder / SqliteStore::kFileName, log);
        store = sqlite.get();
        config.runStats = app::runStatsFor(*sqlite, folder, log);
        config.store = std::move(sqlite);
        HeadlessOptions options;
        options.startTicks = 638000000000000000;
        game = std::make_unique<HeadlessGame>(std::move(options), std::move(config));
        game::installGame(game->engine().runtime());
        game->engine().scenes().loadScene(game::kMainmenuBuildIndex);
        game->step(3);
    }
    game::MenuScript& script() { return game::session(game->engine().runtime()).script; }
};

// Kills the process at the `killAt`-th statement its store runs, counting from 1.
struct StepKiller {
    int killAt = 0;
    int steps = 0;
    static int onStatement(unsigned, void* self, void*, void*) {
        auto* killer = static_cast<StepKiller*>(self);
        if (++killer->steps == killer->killAt) ::raise(SIGKILL);
        return 0;
    }
};

// Runs the reset in a child on `folder`, killed at step `killAt` (0: never; -1:
// the menu opens and no reset is asked for). The child's exit status; `steps`
// gets the number of steps the child counted when it was not killed.
int resetInChild(const fs::path& folder, int killAt, int& steps) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        int counted = 0;
        {
            MenuOnFile menu(folder);
            StepKiller killer{killAt};
            sqlite3_trace_v2(menu.store->connection(), SQLITE_TRACE_STMT, &StepKiller::onStatement, &killer);
            if (killAt >= 0) menu.script()->clear();
            counted = killer.steps;
            sqlite3_trace_v2(menu.store->connection(), 0, nullptr, nullptr);
            menu.script().reset();
        }
        (void)!::write(pipeEnds[1], &counted, sizeof counted);
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    int counted = 0;
    if (::read(pipeEnds[0], &counted, sizeof counted) == sizeof counted) steps = counted;
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

TEST(ResetKill, AKillAtAnyStepLeavesTheProgressBeforeOrAfterTheReset) {
    test::TempDir dir;
    const fs::path seeded = dir / "seeded";
    fs::create_directory(seeded);
    // Progress of a player: points, a cleared level, an open ship, run records.
    const pid_t seeder = ::fork();
    if (seeder == 0) {
        {
            MenuOnFile menu(seeded);
            KeyValueStore& store = menu.game->engine().store();
            store.setInt("Mainscore", 5004);
            store.setInt("startvalue", 1);
            store.setText("level0locked", "clear");
            store.setText("level1locked", "no");
            store.setText("ship1locked", "no");
            RunStats& records = menu.game->engine().runStats();
            records.startAttempt(1);
            records.reach(1, 100);
            records.startAttempt(2);
            records.reach(2, 64);
            menu.script().reset();
        }
        ::_exit(0);
    }
    int seedStatus = 0;
    ::waitpid(seeder, &seedStatus, 0);
    ASSERT_TRUE(WIFEXITED(seedStatus) && WEXITSTATUS(seedStatus) == 0);
    const auto copyOfSeeded = [&](const std::string& name) {
        const fs::path folder = dir / name;
        fs::create_directory(folder);
        for (const auto& entry : fs::directory_iterator(seeded))
            fs::copy(entry.path(), folder / entry.path().filename());
        return folder;
    };
    // Before: as the menu start that the reset comes in leaves it (it counts the
    // rating schedule on).
    const fs::path untouched = copyOfSeeded("untouched");
    int steps = 0;
    const int untouchedStatus = resetInChild(untouched, -1, steps);
    ASSERT_TRUE(WIFEXITED(untouchedStatus) && WEXITSTATUS(untouchedStatus) == 0);
    const std::string before = contentsOf(untouched / SqliteStore::kFileName);
    ASSERT_NE(before.find("Mainscore=5004"), std::string::npos) << before;
    ASSERT_NE(before.find("run 2 1 64"), std::string::npos) << before;

    const fs::path whole = copyOfSeeded("whole");
    const int wholeStatus = resetInChild(whole, 0, steps);
    ASSERT_TRUE(WIFEXITED(wholeStatus) && WEXITSTATUS(wholeStatus) == 0);
    const std::string after = contentsOf(whole / SqliteStore::kFileName);
    ASSERT_EQ(after.find("Mainscore"), std::string::npos) << after;
    ASSERT_EQ(after.find("run "), std::string::npos) << after;
    ASSERT_NE(after.find("level1locked='yes'"), std::string::npos) << after;
    ASSERT_GT(steps, 2) << "the reset ran its statements on the store's connection";

    for (int killAt = 1; killAt <= steps; ++killAt) {
        SCOPED_TRACE("killed at step " + std::to_string(killAt) + " of " + std::to_string(steps));
        const fs::path folder = copyOfSeeded("kill-" + std::to_string(killAt));
        int ignored = 0;
        const int status = resetInChild(folder, killAt, ignored);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        const std::string left = contentsOf(folder / SqliteStore::kFileName);
        EXPECT_TRUE(left == before || left == after) << left;
    }
}

}  // namespace
}  // namespace cf
