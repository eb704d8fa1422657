// `play` and `run` in the window: through the real binary with SDL's offscreen
// driver, and without a display; the screenshot file names.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "app/cli.h"
#include "app/run_binary.h"
#include "app/windowed_game.h"
#include "engine/gl/png_writer.h"

namespace cf {
namespace {

namespace fs = std::filesystem;
using test::runColourflight;

bool hasLine(const test::RunResult& result, const std::string& line) {
    const std::vector<std::string> lines = result.errLines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

bool logHasLine(const fs::path& dataDir, const std::string& line) {
    std::ifstream in(dataDir / "colourflight.log");
    for (std::string l; std::getline(in, l);)
        if (l == line) return true;
    return false;
}

class Window : public ::testing::Test {
protected:
    test::RunResult run(std::vector<std::string> args, const test::EnvChanges& env) {
        args.push_back("--data-dir");
        args.push_back(data_.string());
        return runColourflight(args, env);
    }

    test::TempDir dir_;
    fs::path data_ = dir_ / "data";
};

TEST_F(Window, OpensOnTheMenuOrTheChosenRunAndKeepsTheStore) {
    // A named offscreen driver gives a window nobody sees; the dummy sound driver a device.
    const test::EnvChanges env = {{"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "dummy"}};
    const struct {
        std::vector<std::string> args;
        const char* startLine;  // the menu signs in to the leaderboard; a run logs its level
    } cases[] = {
        {{"--frames", "30"}, "LeaderBoardCounter = 1"},
        {{"play", "--no-vsync", "--frames", "30"}, "LeaderBoardCounter = 1"},
        {{"run", "--level", "7", "--ship", "3", "--frames", "30"}, "7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front());
        const test::RunResult result = run(c.args, env);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.out, "");
        EXPECT_TRUE(logHasLine(data_, c.startLine));
        EXPECT_FALSE(hasLine(result, c.startLine)) << "the game's log stays off stderr without --verbose";
        // The menu's first frame or the run's launch seeded the lock maps, kept in the file.
        EXPECT_EQ(runColourflight({"store", "get", "level0locked", "--data-dir", data_.string()}).out, "no\n");
    }
}

TEST_F(Window, WithoutADisplaySaysSoInOneLineAndTouchesNothing) {
    test::TempDir runtimeDir;  // keeps Wayland's client library from printing its own complaint
    const struct {
        const char* name;
        test::EnvChanges env;
    } displays[] = {
        {"none", {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", std::nullopt}}},
        {"unreachable",
         {{"DISPLAY", ":9999"},
          {"WAYLAND_DISPLAY", std::nullopt},
          {"SDL_VIDEODRIVER", std::nullopt},
          {"XDG_RUNTIME_DIR", runtimeDir.path().string()}}},
    };
    const std::vector<std::string> commands[] = {{"play"}, {"run", "--level", "2"}};
    for (const auto& [name, env] : displays) {
        for (const auto& args : commands) {
            SCOPED_TRACE(std::string(name) + " " + args.front());
            const test::RunResult result = run(args, env);
            EXPECT_EQ(result.exitCode, 1);
            EXPECT_EQ(result.out, "");
            ASSERT_EQ(result.errLines().size(), 1u) << result.err;
            const std::string line = result.errLines()[0];
            EXPECT_EQ(line.find("colourflight: no display"), 0u) << line;
            EXPECT_NE(line.find("xvfb-run -a colourflight screenshot out.png"), std::string::npos) << line;
            // One piece of advice, not the window's and the command's both.
            EXPECT_EQ(line.find("--headless"), line.rfind("--headless")) << line;
            EXPECT_FALSE(fs::exists(data_));
        }
    }
}

TEST(WindowOptions, VsyncIsOnUnlessTurnedOff) {
    EXPECT_TRUE(app::parseCommandLine({"play"}).commandLine.options.vsync);
    const app::CommandLineParse off = app::parseCommandLine({"play", "--no-vsync"});
    EXPECT_EQ(off.error, "");
    EXPECT_FALSE(off.commandLine.options.vsync);
}

TEST(ScreenshotFileName, StampsTheLocalTimeAndCountsOnWithinASecond) {
    test::TempDir dir;
    std::tm time{};
    time.tm_year = 2024 - 1900;
    time.tm_mon = 2;  // March
    time.tm_mday = 9;
    time.tm_hour = 7;
    time.tm_min = 5;
    time.tm_sec = 3;
    const char* expected[] = {"colourflight-20240309-070503.png", "colourflight-20240309-070503-2.png",
                              "colourflight-20240309-070503-3.png"};
    for (const char* name : expected) {
        const fs::path path = app::nextScreenshotPath(dir.path(), time);
        EXPECT_EQ(path, dir / name);
        test::writeBytes(path, "taken");
    }
}

// F12 into a screenshots folder where a dangling link stands at the next name:
// the name is passed over and the PNG made new, never through the link.
TEST(ScreenshotFileName, ADanglingLinkIsPassedOverAndNeverWrittenThrough) {
    test::TempDir dir;
    std::tm time{};
    time.tm_year = 2024 - 1900;
    time.tm_mday = 1;
    fs::create_directory(dir / "shots");
    fs::create_symlink(dir / "outside.png", dir / "shots" / "colourflight-20240101-000000.png");
    const fs::path path = app::nextScreenshotPath(dir / "shots", time);
    EXPECT_EQ(path, dir / "shots" / "colourflight-20240101-000000-2.png");
    const std::vector<std::uint8_t> pixel{1, 2, 3, 255};
    EXPECT_TRUE(writePng(path, 1, 1, pixel, nullptr, PngTarget::New));
    // A new-only PNG at a link (planted after the name was picked) is refused.
    std::string error;
    EXPECT_FALSE(writePng(dir / "shots" / "colourflight-20240101-000000.png", 1, 1, pixel, &error, PngTarget::New));
    EXPECT_FALSE(fs::exists(dir / "outside.png")) << error;
}

}  // namespace
}  // namespace cf
