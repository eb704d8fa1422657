// The game's log in the data folder: whole lines, rotated to one previous file,
// and stderr kept for warnings, errors and a command's own lines (all with --verbose).
#include "app/log_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "app/run_binary.h"

namespace cf {
namespace {

namespace fs = std::filesystem;
using app::LogFile;
using app::LogOutput;

// Checks the log at two depths: LogFile and LogOutput driven directly, with a string stream in
// place of stderr, then whole runs of the game binary through the LogBinary fixture. Log files are
// read back as lines and held against what was written or printed. A file that cannot be opened
// reads as no lines, so a missing log shows up as an empty list.
std::vector<std::string> linesOf(const fs::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

long count(const std::vector<std::string>& lines, const std::string& line) {
    return std::count(lines.begin(), lines.end(), line);
}

TEST(LogFile, KeepsWholeLinesAndOnePreviousFileWhenItGrowsPastItsBound) {
    test::TempDir dir;
    std::ostringstream err;
    const fs::path folder = dir / "made" / "on the first line";
    // Each line takes 18 or 19 bytes with its newline, 750 in all, so 40 lines overrun two files
    // of 100 bytes and the oldest must be dropped.
    std::vector<std::string> written;
    {
        LogFile log(folder, err, 100);
        for (int i = 0; i < 40; ++i) {
            written.push_back("line " + std::to_string(i) + " of the log");
            log.write(written.back());
        }
    }
    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
    const std::vector<std::string> current = linesOf(folder / "colourflight.log");
    const std::vector<std::string> previous = linesOf(folder / "colourflight.log.1");
    EXPECT_LE(fs::file_size(folder / "colourflight.log"), 100u);
    EXPECT_LE(fs::file_size(folder / "colourflight.log.1"), 100u);
    EXPECT_FALSE(fs::exists(folder / "colourflight.log.2"));
    // The two files hold the latest lines, in order and unbroken.
    std::vector<std::string> kept = previous;
    // The previous file is older, so it goes first; the joined list must equal the tail of
    // written, for example 10 kept lines against entries 30 to 39.
    kept.insert(kept.end(), current.begin(), current.end());
    ASSERT_FALSE(current.empty());
    ASSERT_FALSE(previous.empty());
    EXPECT_TRUE(std::equal(kept.begin(), kept.end(), written.end() - static_cast<long>(kept.size())));

    // A later session appends and counts what the file already holds.
    {
        // Up to five 19-byte lines fit, 95 bytes; on such a file "again" and its newline make 101,
        // so a session counting from zero would pass the bound.
        LogFile log(folder, err, 100);
        log.write("again");
    }
    const std::vector<std::string> after = linesOf(folder / "colourflight.log");
    EXPECT_EQ(after.back(), "again");
    EXPECT_LE(fs::file_size(folder / "colourflight.log"), 100u);
}

TEST(LogFile, AFolderThatCannotBeMadeIsSaidOnceAndTheGameGoesOn) {
    test::TempDir dir;
    // A plain file in the place of a parent folder makes creation fail for root too, which
    // permission bits would not.
    std::ofstream(dir / "a file") << "x";
    std::ostringstream err;
    LogOutput output(dir / "a file" / "data", false, err);
    output.line("Stay");
    output.line("Stay");
    output.problem("store: progress cannot be saved: test");
    const std::string said = err.str();
    // One line reports the log file and one is the problem; the two Stay lines add nothing, and
    // the second does not repeat the report.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2) << said;
    EXPECT_NE(said.find("colourflight.log"), std::string::npos) << said;
    EXPECT_NE(said.find("store: progress cannot be saved: test\n"), std::string::npos) << said;
}

// Every run in a test shares one data folder, so a second run appends to the first one's log.
struct LogBinary : ::testing::Test {
    test::RunResult run(std::vector<std::string> args) {
        args.push_back("--data-dir");
        args.push_back(data.string());
        return test::runColourflight(args);
    }
    test::TempDir dir;
    fs::path data = dir / "data";
};

TEST_F(LogBinary, AHeadlessRunKeepsItsLogInTheDataFolderAndVerboseAlsoPrintsIt) {
    const test::RunResult quiet = run({"run", "--headless", "--level", "2"});
    ASSERT_EQ(quiet.exitCode, 0) << quiet.err;
    EXPECT_NE(quiet.out, "") << "the command's own line";
    EXPECT_EQ(quiet.err, "") << "no warning, no error";
    const std::vector<std::string> logged = linesOf(data / "colourflight.log");
    EXPECT_GT(count(logged, "Stay"), 100);

    const test::RunResult verbose = run({"run", "--headless", "--level", "2", "--verbose"});
    ASSERT_EQ(verbose.exitCode, 0) << verbose.err;
    EXPECT_EQ(verbose.out.substr(0, 40), quiet.out.substr(0, 40)) << "the same run, its points added again";
    const std::vector<std::string> printed = verbose.errLines();
    const std::vector<std::string> both = linesOf(data / "colourflight.log");
    // The first run's lines must still stand at the front of the file for the offset to hold, so
    // both runs have to fit without a rotation.
    ASSERT_GT(both.size(), logged.size());
    EXPECT_TRUE(std::equal(printed.begin(), printed.end(), both.begin() + static_cast<long>(logged.size()), both.end()))
        << "stderr shows exactly the lines the log got";
}

TEST_F(LogBinary, AStoreProblemStillReachesStderr) {
    fs::create_directories(data / "progress.sqlite");  // a folder where the progress file belongs
    const test::RunResult result = run({"run", "--headless", "--level", "2"});
    const std::vector<std::string> lines = result.errLines();
    ASSERT_FALSE(lines.empty());
    // rfind from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(lines[0].rfind("store: ", 0), 0u) << result.err;
    EXPECT_EQ(count(lines, "Stay"), 0);
    EXPECT_EQ(count(linesOf(data / "colourflight.log"), lines[0]), 1) << "the log has it too";
}

}  // namespace
}  // namespace cf
