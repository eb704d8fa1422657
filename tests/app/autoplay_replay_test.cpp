// The pilot and replays as a player or a script uses them: the real binary.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "app/run_binary.h"

namespace cf {
namespace {

namespace fs = std::filesystem;
using test::runColourflight;

// Runs the built program as separate processes and judges it by exit code, printed text and the
// progress it leaves on disk. Commands of one test share a temporary data folder, so what one
// command saves the next one finds. The main path records a piloted level, replays the recording
// and compares both runs, then edits the recording to see the difference reported. The other tests
// cover locked choices, a headless recording replayed in the window, and a file that is not a
// recording.
std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The unnamed stream is closed at the end of the statement, so the text is on disk before the next
// command opens the file.
void writeAll(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

class AutoplayAndReplay : public ::testing::Test {
protected:
    test::RunResult colourflight(std::vector<std::string> args) {
        args.insert(args.end(), {"--data-dir", data_.string()});
        return runColourflight(args);
    }
    std::string stored(const std::string& key) {
        const test::RunResult get = colourflight({"store", "get", key});
        // Cuts the newline that "store get" prints after the value. An absent key prints nothing,
        // which is checked first because size() - 1 would wrap on an empty string; both it and an
        // empty value come back as "".
        return get.out.empty() ? "" : get.out.substr(0, get.out.size() - 1);
    }

    // Declared first because the two paths below are built from it, and members are initialised in
    // order of declaration.
    test::TempDir dir_;
    fs::path data_ = dir_ / "data";
    fs::path recording_ = dir_ / "level12.rec";
};

TEST_F(AutoplayAndReplay, ThePilotClearsLevel12FromTheStartScreenAndTheRecordingReplaysExactly) {
    // A cleared level and a value of the player's own, which the unlock must leave.
    ASSERT_EQ(colourflight({"store", "set", "level3locked", "--text", "clear"}).exitCode, 0);
    // With this key present loadLockMaps does not seed the level keys.
    ASSERT_EQ(colourflight({"store", "set", "level0locked", "--text", "no"}).exitCode, 0);
    ASSERT_EQ(colourflight({"store", "set", "Mainscore", "--int", "40"}).exitCode, 0);

    const test::RunResult autoplay =
        colourflight({"autoplay", "--level", "12", "--headless", "--unlock-all", "--record", recording_.string()});
    ASSERT_EQ(autoplay.exitCode, 0) << autoplay.out << autoplay.err.substr(0, 2000);
    std::smatch found;
    // regex_match has to cover the whole output, so an extra line on stdout fails the test too.
    // The two groups capture the seconds and the points.
    ASSERT_TRUE(
        std::regex_match(autoplay.out, found,
                         std::regex(R"(level 12, ship 0, colour 0: cleared in ([0-9.]+) s, ([0-9]+) points earned\n)")))
        << autoplay.out;
    EXPECT_GT(std::stod(found[1]), 50.0);  // the level's length at the ship's speed
    const int earned = std::stoi(found[2]);
    EXPECT_GT(earned, 0);
    // Levels count from 1 on the command line and from 0 in the lock keys, so level 12 is
    // level11locked and level 13 is level12locked.
    EXPECT_EQ(stored("level11locked"), "clear");
    EXPECT_EQ(stored("level12locked"), "no");
    EXPECT_EQ(stored("level3locked"), "clear");
    EXPECT_EQ(stored("level20locked"), "no");
    EXPECT_EQ(stored("ship12locked"), "no");
    // The points are added to the 40 stored beforehand: 25 earned would give 65.
    EXPECT_EQ(stored("Mainscore"), std::to_string(40 + earned));

    // The replay starts from the recorded progress in memory and leaves the saved one alone.
    const std::string dumpBefore = colourflight({"store", "dump"}).out;
    const test::RunResult replay = colourflight({"replay", recording_.string(), "--headless"});
    // On failure the last 2000 characters of stderr are shown. The size test keeps the subtraction
    // from wrapping: 5000 characters start at 3000, 500 start at 0.
    EXPECT_EQ(replay.exitCode, 0) << replay.out
                                  << replay.err.substr(replay.err.size() > 2000 ? replay.err.size() - 2000 : 0);
    EXPECT_TRUE(std::regex_match(replay.out, std::regex(R"(replay matches: [0-9]+ frames, cleared, Mainscore )" +
                                                        std::to_string(40 + earned) + "\n")))
        << replay.out;
    // Equal dumps show that the replay changed no key, type or value in the saved progress.
    EXPECT_EQ(colourflight({"store", "dump"}).out, dumpBefore);
    // The game's own lines come out the same, from the menu's first line to the last.
    const auto gameLines = [](const std::string& err) {
        std::string lines;
        std::istringstream in(err);
        // Lines with the program's own prefix are dropped before comparing. getline also returns a
        // last line without a newline, and the added '\n' makes it equal to one that had it.
        for (std::string line; std::getline(in, line);)
            if (!line.starts_with("colourflight: ")) lines += line + '\n';
        return lines;
    };
    EXPECT_EQ(gameLines(replay.err), gameLines(autoplay.err));

    // Input taken out of the recording changes the run, and the replay says how.
    const std::string text = readAll(recording_);
    const std::size_t jump = text.find("e key-down 32 ");
    // Stops here if the event is absent, since erasing from npos would throw.
    ASSERT_NE(jump, std::string::npos);
    std::string edited = text;
    // Removes the whole line with its newline: from 100 to a newline at 120 that is 120 + 1 - 100
    // = 21 characters.
    edited.erase(jump, text.find('\n', jump) + 1 - jump);
    const fs::path changed = dir_ / "changed.rec";
    writeAll(changed, edited);
    const test::RunResult differs = colourflight({"replay", changed.string(), "--headless"});
    // A replay that differs ends with 1, apart from the 2 used for refused input.
    EXPECT_EQ(differs.exitCode, 1);
    EXPECT_EQ(differs.out.find("replay differs after "), 0u) << differs.out;

    // A recording from another build says so, and still plays.
    const fs::path other = dir_ / "other.rec";
    std::string fromElsewhere = text;
    const std::size_t build = fromElsewhere.find("build colourflight");
    // Goes in just before the newline, so the build line gets longer while the events stay as
    // recorded.
    fromElsewhere.insert(fromElsewhere.find('\n', build), "-older");
    writeAll(other, fromElsewhere);
    const test::RunResult older = colourflight({"replay", other.string(), "--headless"});
    EXPECT_NE(older.err.find("colourflight: replay: recorded with colourflight"), std::string::npos);
    EXPECT_NE(older.err.find("-older; this is colourflight"), std::string::npos);
}

TEST_F(AutoplayAndReplay, ALockedShipOrLevelIsNotPlayedAndSaysWhy) {
    struct Case {
        std::vector<std::string> args;
        const char* line;
    };
    // In a fresh data folder ship 0 and level 1 are open. The first case pairs a locked ship with
    // the open level and the second a locked level with the open ship, so each line can name just
    // one reason.
    const Case cases[] = {
        {{"--ship", "3", "--level", "1"}, "level 1, ship 3, colour 0: not played: ship 3 is locked"},
        {{"--level", "5"}, "level 5, ship 0, colour 0: not played: level 5 is locked"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"autoplay", "--headless"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const test::RunResult result = colourflight(args);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.out.find(c.line), 0u) << result.out;
    }
}

TEST_F(AutoplayAndReplay, AHeadlessRunRecordedReplaysInTheWindow) {
    // Level 2 without input ends early; the window plays its recorded frames as fast as it draws.
    const test::RunResult run = colourflight({"run", "--level", "2", "--headless", "--record", recording_.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err.substr(0, 2000);
    // Called without the fixture's helper because the environment is changed too, so the data
    // folder is passed by hand. The two SDL drivers let the window run with no display or sound
    // device.
    const test::RunResult replay = runColourflight({"replay", recording_.string(), "--data-dir", data_.string()},
                                                   {{"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "dummy"}});
    EXPECT_EQ(replay.exitCode, 0) << replay.out << replay.err.substr(0, 2000);
    EXPECT_EQ(replay.out.find("replay matches: "), 0u) << replay.out;
}

TEST_F(AutoplayAndReplay, AFileThatIsNoReplayIsRefusedWithItsName) {
    const fs::path file = dir_ / "notes.txt";
    writeAll(file, "hello\n");
    const test::RunResult result = runColourflight({"replay", file.string()});
    // The message names the file as it was given and the line that failed, here the first.
    EXPECT_EQ(test::refusalLine(result, 2), "colourflight: " + file.string() + ": line 1: not a colourflight replay");
}

}  // namespace
}  // namespace cf
