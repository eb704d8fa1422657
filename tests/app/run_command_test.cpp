// `colourflight run --headless` and headless `play` through the real binary.
#include <gtest/gtest.h>

#include "app/run_binary.h"
#include "app/run_command.h"

namespace cf {
namespace {

namespace fs = std::filesystem;
using test::runColourflight;

// Drives "run" and "play" without a window through the real binary. Bad command lines come first,
// as a table whose rows must be refused with one line and leave no data folder. Then real runs are
// judged by their summary on stdout and by what a later process reads from the same store. Frame
// counts and scores are checked against bounds, not fixed numbers, so the tests do not hang on
// exact play.
struct BadRun {
    const char* name;
    std::vector<std::string> args;
    const char* says;  // part of the one stderr line
};

// gtest finds this by the type of its argument, so it has to stay in the same namespace as BadRun.
void PrintTo(const BadRun& c, std::ostream* out) { *out << c.name; }

class RunBadUsage : public ::testing::TestWithParam<BadRun> {};

TEST_P(RunBadUsage, ExitsTwoWithOneLineAndTouchesNothing) {
    test::TempDir dir;
    // The shared options come first so that a row can end in an option without a value. A row must
    // not repeat them, since an option given twice is refused.
    std::vector<std::string> args{"--headless", "--data-dir", (dir / "data").string()};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    const std::string line = test::refusalLine(runColourflight(args), 2);
    EXPECT_NE(line.find(GetParam().says), std::string::npos) << line;
    EXPECT_FALSE(fs::exists(dir / "data"));
}

// Accepted ranges are 1 to 30 for levels, 0 to 12 for ships and 0 to 5 for colours, and rows test
// the first value outside. "--colour=" supplies an empty value, reported as got '', while a final
// "--level" has none at all. After "--" the text "--level" is just a word, so it is refused as an
// extra argument. With "store dump" the same option counts as unknown.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunBadUsage,
    ::testing::Values(
        BadRun{"NoLevel", {"run"}, "'run' expects --level L"},
        BadRun{"LevelZero", {"run", "--level", "0"}, "--level expects a level number from 1 to 30, got '0'"},
        BadRun{"LevelPastTheLast", {"run", "--level", "31"}, "got '31'"},
        BadRun{"LevelNotANumber", {"run", "--level=five"}, "--level expects a level number from 1 to 30, got 'five'"},
        BadRun{"LevelWithSign", {"run", "--level", "+3"}, "got '+3'"},
        BadRun{
            "LevelMissing", {"run", "--level"}, "--level expects a level number from 1 to 30, but nothing follows it"},
        BadRun{"ShipPastTheLast",
               {"run", "--level", "2", "--ship", "13"},
               "--ship expects a ship index from 0 to 12, got '13'"},
        BadRun{"ShipNegative", {"run", "--level", "2", "--ship", "-1"}, "got '-1'"},
        BadRun{"ColourPastTheLast",
               {"run", "--level", "2", "--colour", "6"},
               "--colour expects a colour index from 0 to 5, got '6'"},
        BadRun{
            "ColourEmpty", {"run", "--level", "2", "--colour="}, "--colour expects a colour index from 0 to 5, got ''"},
        BadRun{"ExtraWord", {"run", "--level", "2", "now"}, "'run' got an unexpected argument 'now'"},
        BadRun{"IntWithRun", {"run", "--level", "2", "--int", "1"}, "--int is only for 'store set'"},
        BadRun{"CommonOptionStillChecked",
               {"run", "--level", "2", "--frames", "0"},
               "--frames expects a positive integer"},
        BadRun{"LevelOutsideRun", {"store", "dump", "--level", "2"}, "unknown option '--level'"},
        BadRun{"LevelAfterDoubleDash", {"run", "--", "--level", "2"}, "'run' got an unexpected argument '--level'"}),
    [](const auto& info) { return std::string(info.param.name); });

class RunCommand : public ::testing::Test {
protected:
    test::RunResult run(std::vector<std::string> args) {
        args.push_back("--data-dir");
        args.push_back(data_.string());
        return runColourflight(args);
    }
    // Returns only stdout, so a failed dump shows up as missing text in the caller's checks.
    std::string dump() { return run({"store", "dump"}).out; }

    test::TempDir dir_;
    fs::path data_ = dir_ / "data";
};

TEST_F(RunCommand, AHeadlessRunEndsAndItsPointsAndLockMapsAreStored) {
    const test::RunResult result = run({"run", "--headless", "--level", "5", "--frames", "1500"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // Ship 0 and colour 0 are what a run uses when neither option is given.
    EXPECT_EQ(result.out.find("level 5, ship 0, colour 0: "), 0u) << result.out;
    EXPECT_NE(result.out.find(" after 1500 frames"), std::string::npos) << result.out;
    const std::string stored = dump();
    EXPECT_NE(stored.find("Mainscore\tint\t"), std::string::npos) << stored;
    // The store was empty before, so the run itself wrote these entries, both for what is open and
    // for what is still locked.
    EXPECT_NE(stored.find("level0locked\ttext\tno\n"), std::string::npos) << stored;
    EXPECT_NE(stored.find("ship12locked\ttext\tyes\n"), std::string::npos) << stored;
}

TEST_F(RunCommand, WithoutFramesARunStopsSoonAfterItEnds) {
    // Ship 12 and colour 5 are the highest accepted indexes, so this also covers the upper ends of
    // both ranges.
    const test::RunResult result = run({"run", "--headless", "--level", "3", "--ship", "12", "--colour", "5"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const bool ended = result.out.find(": game over after ") != std::string::npos ||
                       result.out.find(": level cleared after ") != std::string::npos;
    EXPECT_TRUE(ended) << result.out;
    const std::size_t after = result.out.find(" after ");
    ASSERT_NE(after, std::string::npos);
    // " after " is 7 characters long, so the number starts at after + 7. std::stol stops at the
    // first character that is not a digit: "900 frames" would give 900.
    const long frames = std::stol(result.out.substr(after + 7));
    // The run goes on for a while after its end, so the count must exceed that tail. Staying under
    // the maximum shows that the end of the game stopped it, not the cap.
    EXPECT_GT(frames, app::kFramesAfterEnd);
    EXPECT_LT(frames, app::kMaxRunFrames);
}

TEST_F(RunCommand, ScoresAddUpOverRuns) {
    // Puts a known score in the store first, so the run has something to add to.
    ASSERT_EQ(run({"store", "set", "Mainscore", "--int", "1000"}).exitCode, 0);
    const test::RunResult result = run({"run", "--headless", "--level", "5"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::size_t at = result.out.find("Mainscore ");
    ASSERT_NE(at, std::string::npos) << result.out;
    // "Mainscore " is 10 characters long, and the total follows it directly.
    const int total = std::stoi(result.out.substr(at + 10));
    EXPECT_GT(total, 1000);
    // The total printed by the run must be the one saved, as read by a separate process.
    EXPECT_EQ(run({"store", "get", "Mainscore"}).out, std::to_string(total) + "\n");
}

TEST_F(RunCommand, HeadlessPlayRunsTheMenuAndExitsZero) {
    const test::RunResult result = run({"play", "--headless", "--frames", "30"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // Unlike "run", "play" prints no summary line.
    EXPECT_EQ(result.out, "");
    // The progress file must exist even though the menu was shown for just 30 frames.
    EXPECT_TRUE(fs::is_regular_file(data_ / "progress.sqlite"));
}

}  // namespace
}  // namespace cf
