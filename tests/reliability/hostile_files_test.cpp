// Odd things at the paths the game reads and writes, and folders of other users:
// a FIFO, a device, a link where a file should be, a folder others may write. The
// game never hangs, never reads without end, never writes through a link someone
// else planted, and says in one line what it refused.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "app/run_binary.h"
#include "app/settings_file.h"
#include "reliability/spawned_game.h"

namespace cf {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Runs the game and kills it when it takes longer than `limit` (exit code -1):
// the faults here used to hang it.
test::RunResult runWithin(const std::vector<std::string>& args, const test::EnvChanges& env,
                          std::chrono::seconds limit) {
    test::TempDir output;
    test::SpawnedGame game(args, env, output.path());
    test::RunResult result;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        if (game.exited(status)) break;
        std::this_thread::sleep_for(10ms);
    }
    if (std::chrono::steady_clock::now() >= deadline) {
        ADD_FAILURE() << "still running after " << limit.count() << " s";
        return result;  // the destructor kills it
    }
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    result.out = test::readBytes(output / "stdout");
    result.err = game.errText();
    return result;
}

mode_t modeOf(const fs::path& path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

class HostileFiles : public ::testing::Test {
protected:
    test::EnvChanges env() const { return {{"XDG_CONFIG_HOME", (dir_ / "config").string()}}; }
    std::vector<std::string> with(std::vector<std::string> args) const {
        args.insert(args.end(), {"--data-dir", data_.string()});
        return args;
    }

    test::TempDir dir_;
    fs::path data_ = dir_ / "data";
};

TEST_F(HostileFiles, AReplayThatIsNoRegularFileIsOneLineAndExitTwo) {
    ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);
    for (const fs::path& file : {fs::path("/dev/zero"), dir_ / "fifo"}) {
        SCOPED_TRACE(file.string());
        const test::RunResult result = runWithin(with({"replay", file.string(), "--headless"}), env(), 20s);
        const std::string line = test::refusalLine(result, 2);
        EXPECT_NE(line.find("is not a regular file"), std::string::npos) << line;
    }
}

TEST_F(HostileFiles, ASettingsFileThatIsNoRegularFileGivesTheDefaultsAndOneLine) {
    const fs::path config = dir_ / "config" / "colourflight";
    fs::create_directories(config);
    ASSERT_EQ(::mkfifo((config / "settings.json").c_str(), 0600), 0);
    const std::vector<std::string> args = with({"run", "--headless", "--level", "2", "--frames", "5"});
    test::RunResult result = runWithin(args, env(), 20s);
    EXPECT_EQ(result.exitCode, 0) << result.err.substr(0, 2000);
    EXPECT_NE(result.err.find("settings " + (config / "settings.json").string() +
                              ": is not a regular file (it is a FIFO); using the defaults"),
              std::string::npos)
        << result.err.substr(0, 2000);

    fs::remove(config / "settings.json");
    fs::create_symlink("/dev/zero", config / "settings.json");
    result = runWithin(args, env(), 20s);
    EXPECT_EQ(result.exitCode, 0) << result.err.substr(0, 2000);
    EXPECT_NE(result.err.find("is not a regular file (it is a character device); using the defaults"),
              std::string::npos)
        << result.err.substr(0, 2000);
}

// Files the game writes by path: a FIFO there is refused before anything is drawn or played.
TEST_F(HostileFiles, AFifoWhereTheGameWouldWriteIsExitTwoAtOnce) {
    ASSERT_EQ(::mkfifo((dir_ / "fifo.png").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((dir_ / "fifo.replay").c_str(), 0600), 0);
    const fs::path fifoData = dir_ / "fifo-data";
    fs::create_directories(fifoData);
    ASSERT_EQ(::mkfifo((fifoData / "progress.sqlite").c_str(), 0600), 0);
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    const Case cases[] = {
        {with({"screenshot", (dir_ / "fifo.png").string(), "--frames", "2"}), "is not a regular file"},
        {with({"run", "--headless", "--level", "2", "--frames", "5", "--record", (dir_ / "fifo.replay").string()}),
         "is not a regular file"},
        {{"run", "--headless", "--level", "2", "--frames", "5", "--data-dir", fifoData.string()},
         "is a FIFO, not a progress file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        const test::RunResult result =
            runWithin(c.args, {{"XDG_CONFIG_HOME", (dir_ / "config").string()}, {"SDL_VIDEODRIVER", "offscreen"}}, 60s);
        const std::string line = test::refusalLine(result, 2);
        EXPECT_NE(line.find(c.says), std::string::npos) << line;
    }
}

// The temporary file of a settings write: a link planted under any name the
// game might choose is never written through, and the folder is the player's.
TEST(SettingsWrite, NeverFollowsAPlantedLinkAndTightensAnOpenFolder) {
    test::TempDir dir;
    const fs::path folder = dir / "colourflight";
    fs::create_directory(folder);
    fs::permissions(folder, fs::perms::all);  // 0777: anyone could plant files here
    const fs::path file = folder / "settings.json";
    test::writeBytes(dir / "victim", "not yours");
    fs::create_symlink(dir / "victim", file.string() + ".tmp-" + std::to_string(::getpid()));
    std::string error;
    ASSERT_TRUE(app::writeFileAtomically(file, "{}\n", error)) << error;
    EXPECT_EQ(test::readBytes(dir / "victim"), "not yours");
    EXPECT_EQ(test::readBytes(file), "{}\n");
    EXPECT_EQ(modeOf(folder), 0700u);
}

// Root can make a folder of another user's; elsewhere these cases skip.
class OtherUsersFolders : public HostileFiles {
protected:
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a folder to another user";
    }
    static constexpr uid_t kSomeoneElse = 65534;  // nobody
};

TEST_F(OtherUsersFolders, ASettingsFolderOfAnotherUserIsNotWrittenTo) {
    const fs::path folder = dir_ / "colourflight";
    fs::create_directory(folder);
    ASSERT_EQ(::chown(folder.c_str(), kSomeoneElse, kSomeoneElse), 0);
    std::string error;
    EXPECT_FALSE(app::writeFileAtomically(folder / "settings.json", "{}\n", error));
    EXPECT_NE(error.find("belongs to user 65534"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_empty(folder));
}

TEST_F(OtherUsersFolders, ADataFolderOfAnotherUserOrBelowAnOpenFolderIsRefused) {
    fs::create_directories(data_);
    ASSERT_EQ(::chown(data_.c_str(), kSomeoneElse, kSomeoneElse), 0);
    test::RunResult result = test::runColourflight(with({"store", "set", "Mainscore", "--int", "5"}), env());
    EXPECT_NE(test::refusalLine(result, 1).find("belongs to user 65534"), std::string::npos);
    result = test::runColourflight(with({"run", "--headless", "--level", "2", "--frames", "5"}), env());
    EXPECT_NE(test::refusalLine(result, 1).find("belongs to user 65534"), std::string::npos);
    EXPECT_TRUE(fs::is_empty(data_));

    // Anyone may write the folder above (no sticky bit): they could swap the data folder.
    const fs::path open = dir_ / "open";
    fs::create_directories(open / "data");
    fs::permissions(open, fs::perms::all);
    result = test::runColourflight({"store", "set", "Mainscore", "--int", "5", "--data-dir", (open / "data").string()},
                                   env());
    EXPECT_NE(test::refusalLine(result, 1).find("which every user may write"), std::string::npos);
    EXPECT_TRUE(fs::is_empty(open / "data"));
}

TEST_F(HostileFiles, AProgressFileThatIsALinkIsRefusedAndNothingIsMadeWhereItPoints) {
    fs::create_directories(data_);
    fs::create_symlink(dir_ / "elsewhere" / "planted.sqlite", data_ / "progress.sqlite");
    fs::create_directory(dir_ / "elsewhere");
    for (const std::vector<std::string>& args : {std::vector<std::string>{"store", "set", "Mainscore", "--int", "5"},
                                                 {"run", "--headless", "--level", "2", "--frames", "5"}}) {
        SCOPED_TRACE(args.front());
        const test::RunResult result = test::runColourflight(with(args), env());
        EXPECT_NE(test::refusalLine(result, 1).find("is a symbolic link"), std::string::npos);
        EXPECT_FALSE(fs::exists(dir_ / "elsewhere" / "planted.sqlite"));
    }
}

TEST_F(HostileFiles, TheDataFolderIsTightenedToThePlayerAlone) {
    fs::create_directories(data_);
    fs::permissions(data_, fs::perms::all);
    const test::RunResult result = test::runColourflight(with({"store", "set", "Mainscore", "--int", "5"}), env());
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(modeOf(data_), 0700u);
}

}  // namespace
}  // namespace cf
