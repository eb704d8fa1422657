// Another program holding the database while a run starts: whatever part of the
// progress could not be kept (here the run records, whose first write comes as
// the run starts) makes the run exit 1 and say which, unless it was saved after all.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <thread>

#include "app/run_binary.h"
#include "reliability/spawned_game.h"

namespace cf {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

int attemptsOfLevel2(const fs::path& file) {
    sqlite3* db = nullptr;
    int attempts = -1;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* select = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT attempts FROM level_runs WHERE level = 2", -1, &select, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(select) == SQLITE_ROW)
            attempts = sqlite3_column_int(select, 0);
        sqlite3_finalize(select);
    }
    sqlite3_close(db);
    return attempts;
}

// The run records write as the run starts: held until they have given up (the
// points wait, and are written once the database is free).
TEST(BusyAtStart, ARunWhoseRecordsCouldNotBeKeptExitsOneAndSaysSo) {
    test::TempDir dir;
    const fs::path data = dir / "data";
    const test::EnvChanges env{{"XDG_CONFIG_HOME", (dir / "config").string()}};
    const std::vector<std::string> run{"run", "--headless", "--level", "2", "--data-dir", data.string()};
    ASSERT_EQ(test::runColourflight(run, env).exitCode, 0);
    ASSERT_EQ(attemptsOfLevel2(data / "progress.sqlite"), 1);
    const auto mainscore = [&data] {
        return test::runColourflight({"store", "get", "Mainscore", "--data-dir", data.string()}).out;
    };
    const int points = std::stoi(mainscore());
    ASSERT_GT(points, 0);

    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open((data / "progress.sqlite").c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    test::TempDir output;
    test::SpawnedGame game(run, env, output.path());
    // Held until that part has given up on the database (it says so in the log or on stderr).
    const auto limit = std::chrono::steady_clock::now() + 60s;
    const auto saidSo = [&] {
        return (test::readBytes(data / "colourflight.log") + game.errText()).find("Run records:") != std::string::npos;
    };
    while (!saidSo() && std::chrono::steady_clock::now() < limit) std::this_thread::sleep_for(5ms);
    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    const int status = game.wait();
    ASSERT_TRUE(WIFEXITED(status));

    EXPECT_EQ(WEXITSTATUS(status), 1) << game.errText();
    EXPECT_NE(game.errText().find("colourflight: not saved: the run records"), std::string::npos) << game.errText();
    // The points waited for the database and were kept.
    EXPECT_EQ(mainscore(), std::to_string(2 * points) + "\n");
}

}  // namespace
}  // namespace cf
