// verify-levels as scripts see it: the pacing columns, and the novice's sweep that
// a seed repeats exactly.
#include <gtest/gtest.h>

#include <sstream>

#include "app/run_binary.h"

namespace cf {
namespace {

using test::runColourflight;

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(VerifyLevels, PrintsEachLevelsPacing) {
    const test::RunResult result = runColourflight({"verify-levels", "--levels", "1"});
    ASSERT_EQ(result.exitCode, 0) << result.err << result.out;
    const std::vector<std::string> lines = linesOf(result.out);
    ASSERT_EQ(lines.size(), 3u) << result.out;
    EXPECT_NE(lines[0].find("first action s"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("longest idle s"), std::string::npos) << lines[0];
    // Level 1: its first gap's edge at z 40 is 2.47 s from the nose's start (z 3);
    // its gaps come 60 m (4 s) apart.
    EXPECT_NE(lines[1].find("  2.47           4.00  "), std::string::npos) << lines[1];
}

TEST(VerifyLevels, TheNoviceFliesEachLevelItsAttemptsAndTheSameSeedFliesThemAgain) {
    const std::vector<std::string> args = {"verify-levels", "--novice", "--attempts", "2",
                                           "--levels",      "2",        "--seed",     "7"};
    const test::RunResult first = runColourflight(args);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const std::vector<std::string> lines = linesOf(first.out);
    // What flew, what the rates mean, the heading, the level, the time taken.
    ASSERT_EQ(lines.size(), 5u) << first.out;
    EXPECT_EQ(lines[0], "novice pilot, 2 attempts a level, seed 7, ship red/orange");
    EXPECT_NE(lines[1].find("practice: the clear rate of the level's hardest stretch"), std::string::npos);
    EXPECT_EQ(lines[2].rfind("level name", 0), 0u) << lines[2];
    EXPECT_NE(lines[2].find("practice"), std::string::npos) << lines[2];
    EXPECT_NE(lines[2].find("star taken 1/2/3"), std::string::npos) << lines[2];
    EXPECT_EQ(lines[3].rfind("2     Two Tones", 0), 0u) << lines[3];
    EXPECT_NE(lines[3].find("/2 "), std::string::npos) << lines[3];
    const test::RunResult again = runColourflight(args);
    const std::vector<std::string> againLines = linesOf(again.out);
    ASSERT_EQ(againLines.size(), lines.size());
    for (std::size_t row = 0; row + 1 < lines.size(); ++row)
        EXPECT_EQ(againLines[row], lines[row]);  // not the wall time
}

}  // namespace
}  // namespace cf
