// Tools that look at the game leave the player's progress alone: a screenshot draws
// from a copy of it, and a headless session dates what it writes with the real time.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/run_binary.h"
#include "platform/clock.h"

namespace cf {
namespace {

namespace fs = std::filesystem;
using test::runColourflight;

// SDL's offscreen driver lets the screenshot command open its window on a machine without a
// display. Tests that draw nothing leave the environment as it is.
const test::EnvChanges kOffscreenDisplay = {{"SDL_VIDEODRIVER", "offscreen"}};

// Runs the real binary on one throwaway data folder per test, so the commands of a test build on
// each other's saved progress and no two tests share any.
struct ToolsTest : ::testing::Test {
    test::RunResult run(std::vector<std::string> args, const test::EnvChanges& env = {}) {
        args.push_back("--data-dir");
        args.push_back(data.string());
        return runColourflight(args, env);
    }
    std::string dump() { return run({"store", "dump"}).out; }

    test::TempDir dir;
    // Declared after dir because members are initialised in declaration order and this path is
    // built from dir.
    fs::path data = dir / "data";
};

TEST_F(ToolsTest, ScreenshotsLeaveTheSavedProgressByteIdentical) {
    // Progress with points, a cleared level, a chest start, run records and a score.
    ASSERT_EQ(run({"store", "set", "Mainscore", "--int", "620"}).exitCode, 0);
    // The order builds up the progress: the score is set first, then a menu session and a finished
    // run add their own keys to it.
    ASSERT_EQ(run({"play", "--headless", "--frames", "3"}).exitCode, 0);
    ASSERT_EQ(run({"run", "--headless", "--level", "2"}).exitCode, 0);
    const std::string keys = dump();
    // Read after the dump, so the file's bytes are taken in the same state as in the loop below,
    // where a dump also comes before the read.
    const std::string bytes = test::readBytes(data / "progress.sqlite");
    // Shows that the sessions above really wrote to the store. Without it, two dumps lacking the
    // counter would match and prove little about it.
    ASSERT_NE(keys.find("Rate\tint\t1"), std::string::npos) << keys;

    const std::vector<std::vector<std::string>> shots = {
        {"--scene", "mainmenu"},
        {"--scene", "mainmenu", "--screen", "levels"},
        {"--scene", "gameplay", "--level", "2", "--frames", "900"},  // the run ends and saves its points
    };
    for (const auto& shot : shots) {
        std::vector<std::string> args = {"screenshot", (dir / "shot.png").string()};
        args.insert(args.end(), shot.begin(), shot.end());
        // Index 3 is the scene's name: args holds the command, the PNG path, "--scene" and then,
        // for example, "mainmenu".
        SCOPED_TRACE(args[3]);
        const test::RunResult result = run(args, kOffscreenDisplay);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_TRUE(fs::exists(dir / "shot.png"));
        EXPECT_EQ(dump(), keys) << "the Rate counter, the chest or the points moved";
        EXPECT_EQ(test::readBytes(data / "progress.sqlite"), bytes);
    }
}

TEST_F(ToolsTest, AHeadlessReplayLeavesTheSavedProgressByteIdentical) {
    const fs::path recording = dir / "run.cfreplay";
    ASSERT_EQ(run({"run", "--headless", "--level", "2", "--record", recording.string()}).exitCode, 0);
    const std::string keys = dump();
    const std::string bytes = test::readBytes(data / "progress.sqlite");
    // Taken after the recorded run, which may write to the log itself, so a difference later can
    // come from the replay alone.
    const std::string log = test::readBytes(data / "colourflight.log");
    const test::RunResult replay = run({"replay", recording.string(), "--headless"});
    ASSERT_EQ(replay.exitCode, 0) << replay.out << replay.err;
    EXPECT_EQ(dump(), keys);
    EXPECT_EQ(test::readBytes(data / "progress.sqlite"), bytes);
    EXPECT_EQ(test::readBytes(data / "colourflight.log"), log) << "a replay keeps no log in the data folder";
}

TEST_F(ToolsTest, AScreenshotOfAnEmptyFolderMakesNoProgress) {
    const test::RunResult result =
        run({"screenshot", (dir / "shot.png").string(), "--scene", "mainmenu"}, kOffscreenDisplay);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // A missing file is the strictest check here: even an empty store created by the screenshot
    // would fail it.
    EXPECT_FALSE(fs::exists(data / "progress.sqlite"));
}

TEST_F(ToolsTest, AHeadlessSessionOnAnEmptyFolderDatesTheChestWithTheRealTime) {
    // The two clock readings bracket the session, so a chest date from a simulated or fixed start
    // time falls outside them.
    const std::int64_t before = SystemClock().nowTicks();
    ASSERT_EQ(run({"--headless", "--frames", "3"}).exitCode, 0);
    const std::int64_t after = SystemClock().nowTicks();
    const test::RunResult chest = run({"store", "get", "LastChestOpen"});
    ASSERT_EQ(chest.exitCode, 0) << chest.err;
    const std::int64_t stored = std::stoll(chest.out);
    EXPECT_GE(stored, before);
    // At 60 frames a second, three frames are a twentieth of a second of game time, which may run
    // ahead of the real clock in a headless session. The extra tick covers what the integer
    // division drops.
    EXPECT_LE(stored, after + 3 * kTicksPerSecond / 60 + 1) << "three frames past the start at most";
}

}  // namespace
}  // namespace cf
