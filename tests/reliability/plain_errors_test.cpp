// Failures that used to pass silently or were told unclearly: output that could
// not be written, a recording aimed at a folder, a replay with CR LF line ends,
// files a killed write left behind, a data folder that is a file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "app/run_binary.h"
#include "reliability/spawned_game.h"

namespace cf {
namespace {

namespace fs = std::filesystem;

// A process id no process can have (above the kernel's largest), as a killed writer's.
constexpr const char* kGonePid = "99999999";

class PlainErrors : public ::testing::Test {
protected:
    // The folder option goes at the end, so the command and its own arguments keep their places.
    // Calls that must not use the fixture's folder, such as `--help` or the last test here, build
    // their list without this.
    std::vector<std::string> with(std::vector<std::string> args) const {
        args.insert(args.end(), {"--data-dir", data_.string()});
        return args;
    }
    // Settings are looked up under the test's own temporary folder, which is also where a test can
    // plant files for the game to find.
    test::EnvChanges env() const { return {{"XDG_CONFIG_HOME", (dir_ / "config").string()}}; }

    test::TempDir dir_;
    // Built from `dir_`, so it has to stay declared after it. Only the path is formed: the folder
    // does not exist until a command makes it.
    fs::path data_ = dir_ / "data";
};

TEST_F(PlainErrors, OutputThatCannotBeWrittenIsOneLineAndExitOne) {
    // Stores a value first, so that `store get` below has something to print and its exit code 1
    // comes from the failed output.
    ASSERT_EQ(test::runColourflight(with({"store", "set", "Mainscore", "--int", "5"})).exitCode, 0);
    const std::vector<std::string> commands[] = {
        with({"store", "dump"}),
        with({"store", "get", "Mainscore"}),
        {"--help"},
        {"--version"},
        with({"run", "--headless", "--level", "2", "--frames", "5"}),
        with({"verify-levels", "--headless", "--levels", "1"}),
    };
    for (const std::vector<std::string>& args : commands) {
        SCOPED_TRACE(args.front() + " " + (args.size() > 1 ? args[1] : ""));
        test::TempDir output;
        // Writes to this device fail with "no space left". The link must be in place before the
        // game is spawned, because stdout is opened at that moment; stderr stays readable for the
        // checks below.
        fs::create_symlink("/dev/full", output / "stdout");  // the game's stdout opens through it
        test::SpawnedGame game(args, env(), output.path());
        const int status = game.wait();
        // An exit code only means something after a normal exit, so a game ended by a signal stops
        // the test here.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 1) << game.errText().substr(0, 2000);
        const std::string err = game.errText();
        // The cause is named when the last flush failed; a long output failed earlier.
        const std::size_t at = err.find("colourflight: cannot write the output");
        ASSERT_NE(at, std::string::npos) << err.substr(0, 2000);
        // Cuts out the one line from `at` up to its newline. Without a newline the count is huge
        // and `substr` stops at the end of the text.
        const std::string line = err.substr(at, err.find('\n', at) - at);
        EXPECT_TRUE(line.ends_with(": No space left on device") || line.ends_with(" (a write to it failed)")) << line;
    }
}

TEST_F(PlainErrors, ARecordingIntoAFolderIsRefusedBeforeTheRun) {
    fs::create_directory(dir_ / "folder");
    const test::RunResult result = test::runColourflight(
        with({"run", "--headless", "--level", "2", "--record", (dir_ / "folder").string()}), env());
    const std::string line = test::refusalLine(result, 2);
    EXPECT_NE(line.find((dir_ / "folder").string() + ": is a folder"), std::string::npos) << line;
    // The test never creates `data_` itself, so a progress file there could only come from the
    // game having opened its store before it refused.
    EXPECT_FALSE(fs::exists(data_ / "progress.sqlite")) << "nothing was played";
}

TEST_F(PlainErrors, AReplayWithCrLfLineEndsPlays) {
    const fs::path recording = dir_ / "run.replay";
    ASSERT_EQ(test::runColourflight(
                  with({"run", "--headless", "--level", "2", "--frames", "60", "--record", recording.string()}), env())
                  .exitCode,
              0);
    std::string text = test::readBytes(recording);
    std::string crlf;
    // Each line feed gains a carriage return, so "ab\n" grows from 3 bytes to 4. Both branches
    // must be strings for the conditional to have one type.
    for (const char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    test::writeBytes(recording, crlf);
    const test::RunResult replayed = test::runColourflight(with({"replay", recording.string(), "--headless"}), env());
    EXPECT_EQ(replayed.exitCode, 0) << replayed.err.substr(0, 2000);
}

TEST_F(PlainErrors, WhatAKilledWriteLeftIsRemovedAtTheNextStart) {
    const fs::path config = dir_ / "config" / "colourflight";
    fs::create_directories(config);
    const fs::path settings = config / "settings.json";
    // Carries the pid of this test process, which is alive for as long as the game runs, so the
    // game must take the file for a write still going on.
    const std::string live = settings.string() + ".tmp-" + std::to_string(::getpid()) + "-abcdef";
    // Both name forms must be recognised: the pid alone, and the pid followed by a suffix.
    const std::string stale[] = {settings.string() + ".tmp-" + kGonePid,
                                 settings.string() + ".tmp-" + kGonePid + "-Zx81Qp"};
    for (const std::string& file : stale) test::writeBytes(file, "{\"cut\": ");
    test::writeBytes(live, "{\"being\": ");
    const fs::path recording = dir_ / "run.replay";
    // One leftover has no pid at all and the other names a dead process; both have to go.
    const std::string parts[] = {recording.string() + ".part", recording.string() + ".part-" + kGonePid + "-aaaaaa"};
    for (const std::string& file : parts) test::writeBytes(file, "colourflight-replay 1\n");

    // Recording to the same path as the leftover parts lets one start cover both cleanups, the
    // settings folder's and the recording's.
    const test::RunResult result = test::runColourflight(
        with({"run", "--headless", "--level", "2", "--frames", "5", "--record", recording.string()}), env());
    EXPECT_EQ(result.exitCode, 0) << result.err.substr(0, 2000);
    for (const std::string& file : stale) EXPECT_FALSE(fs::exists(file)) << file;
    for (const std::string& file : parts) EXPECT_FALSE(fs::exists(file)) << file;
    EXPECT_TRUE(fs::exists(live)) << "a write of a process that still runs is left alone";
    EXPECT_TRUE(fs::exists(recording));
}

TEST_F(PlainErrors, ADataFolderThatIsAFileIsRefusedAtOnce) {
    test::writeBytes(dir_ / "plain", "a file");
    for (const std::vector<std::string>& args : {std::vector<std::string>{"run", "--headless", "--level", "1"},
                                                 {"autoplay", "--headless", "--level", "1"},
                                                 {"store", "dump"}}) {
        SCOPED_TRACE(args.front());
        std::vector<std::string> line = args;
        // The plain file takes the place of the fixture's data folder, so `with` cannot be used
        // here.
        line.insert(line.end(), {"--data-dir", (dir_ / "plain").string()});
        const test::RunResult result = test::runColourflight(line, env());
        EXPECT_NE(test::refusalLine(result, 2).find("is a regular file, not a folder"), std::string::npos);
    }
    // Being refused is not enough: the file must also keep its bytes after all three commands.
    EXPECT_EQ(test::readBytes(dir_ / "plain"), "a file");
}

}  // namespace
}  // namespace cf
