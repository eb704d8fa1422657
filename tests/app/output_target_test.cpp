// A file the player names for the game to write (a --record replay, a screenshot)
// that is, or leads to, one of the game's own files, or lies in the data folder:
// one typo must not replace the progress. Refused as bad usage, nothing touched.
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>

#include "app/output_target.h"
#include "app/run_binary.h"

namespace cf {
namespace {

namespace fs = std::filesystem;
using test::runColourflight;

struct OutputCase {
    const char* name;
    // Makes what the case needs in `dir` (the data folder is dir/data) and returns the target.
    std::function<fs::path(const fs::path& dir)> target;
    const char* says;  // part of the one stderr line
};

void PrintTo(const OutputCase& c, std::ostream* out) { *out << c.name; }

const OutputCase kOwnedTargets[] = {
    {"TheProgressFile", [](const fs::path& dir) { return dir / "data" / "progress.sqlite"; }, "is the game's own file"},
    {"TheProgressWal", [](const fs::path& dir) { return dir / "data" / "progress.sqlite-wal"; },
     "is the game's own file"},
    {"TheProgressShm", [](const fs::path& dir) { return dir / "data" / "progress.sqlite-shm"; },
     "is the game's own file"},
    {"TheLock", [](const fs::path& dir) { return dir / "data" / "colourflight.lock"; }, "is the game's own file"},
    {"TheLog", [](const fs::path& dir) { return dir / "data" / "colourflight.log"; }, "is the game's own file"},
    {"TheSettings", [](const fs::path& dir) { return dir / "config" / "colourflight" / "settings.json"; },
     "is the game's own file"},
    {"ALinkToTheProgress",
     [](const fs::path& dir) {
         fs::create_symlink(dir / "data" / "progress.sqlite", dir / "link");
         return dir / "link";
     },
     "is a link to the game's own file"},
    {"AHardLinkToTheProgress",
     [](const fs::path& dir) {
         fs::create_hard_link(dir / "data" / "progress.sqlite", dir / "hard");
         return dir / "hard";
     },
     "is a link to the game's own file"},
    {"ThroughALinkedFolder",
     [](const fs::path& dir) {
         fs::create_directory_symlink(dir / "data", dir / "alias");
         return dir / "alias" / "progress.sqlite";
     },
     "is a link to the game's own file"},
    {"ANewFileInTheDataFolder", [](const fs::path& dir) { return dir / "data" / "new-output"; },
     "lies in the data folder"},
    {"AFolderBelowTheDataFolder",
     [](const fs::path& dir) {
         fs::create_directory(dir / "data" / "below");
         return dir / "data" / "below" / "out";
     },
     "lies in the data folder"},
};

class OwnedTarget : public ::testing::TestWithParam<OutputCase> {
protected:
    void SetUp() override {
        ASSERT_EQ(runColourflight({"store", "set", "Mainscore", "--int", "5004", "--data-dir", data_.string()}, env_)
                      .exitCode,
                  0);
        fs::create_directories(dir_ / "config" / "colourflight");
        test::writeBytes(dir_ / "config" / "colourflight" / "settings.json", "{}\n");
        test::writeBytes(data_ / "colourflight.log", "a line of the log\n");
        before_ = test::readBytes(data_ / "progress.sqlite");
    }
    // The progress is there as it was, and nothing was made in the data folder.
    void expectProgressKept() {
        EXPECT_EQ(test::readBytes(data_ / "progress.sqlite"), before_);
        EXPECT_EQ(test::readBytes(data_ / "colourflight.log"), "a line of the log\n");
        EXPECT_EQ(test::readBytes(dir_ / "config" / "colourflight" / "settings.json"), "{}\n");
        const test::RunResult got = runColourflight({"store", "get", "Mainscore", "--data-dir", data_.string()}, env_);
        EXPECT_EQ(got.out, "5004\n") << got.err;
    }

    test::TempDir dir_;
    fs::path data_ = dir_ / "data";
    test::EnvChanges env_{{"XDG_CONFIG_HOME", (dir_ / "config").string()}, {"SDL_VIDEODRIVER", "offscreen"}};
    std::string before_;
};

TEST_P(OwnedTarget, RecordIsRefusedAndTheProgressKept) {
    const fs::path target = GetParam().target(dir_.path());
    const std::string line = test::refusalLine(
        runColourflight(
            {"run", "--headless", "--level", "2", "--record", target.string(), "--data-dir", data_.string()}, env_),
        2);
    EXPECT_NE(line.find(GetParam().says), std::string::npos) << line;
    expectProgressKept();
}

TEST_P(OwnedTarget, ScreenshotIsRefusedAndTheProgressKept) {
    const fs::path target = GetParam().target(dir_.path());
    const std::string line = test::refusalLine(
        runColourflight({"screenshot", target.string(), "--frames", "2", "--data-dir", data_.string()}, env_), 2);
    EXPECT_NE(line.find(GetParam().says), std::string::npos) << line;
    expectProgressKept();
}

INSTANTIATE_TEST_SUITE_P(Cases, OwnedTarget, ::testing::ValuesIn(kOwnedTargets),
                         [](const auto& info) { return std::string(info.param.name); });

// The log the game appends to, when it is a second name of its progress: a
// session would write log lines into the database.
TEST_F(OwnedTarget, ALogThatIsTheProgressIsRefused) {
    fs::remove(data_ / "colourflight.log");
    fs::create_hard_link(data_ / "progress.sqlite", data_ / "colourflight.log");
    const std::string line = test::refusalLine(
        runColourflight({"run", "--headless", "--level", "2", "--data-dir", data_.string()}, env_), 2);
    EXPECT_NE(line.find("the log"), std::string::npos) << line;
    EXPECT_EQ(test::readBytes(data_ / "progress.sqlite"), before_);
}

// Outputs the game does expect: outside the data folder, and in its screenshots folder.
TEST(OutputTarget, FilesOutsideTheDataFolderAndItsScreenshotsAreFine) {
    test::TempDir dir;
    fs::create_directories(dir / "data" / "screenshots");
    EXPECT_EQ(app::whyNotAnOutput(dir / "out.replay", dir / "data", dir / "settings.json"), "");
    EXPECT_EQ(app::whyNotAnOutput(dir / "data" / "screenshots" / "a.png", dir / "data", dir / "settings.json"), "");
    EXPECT_EQ(app::whyNotAnOutput(dir / "data-other" / "x", dir / "data", dir / "settings.json"), "");
}

}  // namespace
}  // namespace cf
