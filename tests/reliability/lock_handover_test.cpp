// The data folder's lock handed from a process that made the folder, and removes
// it again as it leaves, to those waiting for it: whoever goes on holds the lock
// of the file in the folder, so no two games ever write one folder's progress.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <thread>

#include "app/data_dir.h"
#include "app/run_binary.h"
#include "reliability/spawned_game.h"

namespace cf {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// How many of this process's descriptors are open on `file` (by its inode).
int descriptorsOn(const fs::path& file) {
    struct stat wanted {};
    if (::stat(file.c_str(), &wanted) != 0) return 0;
    int count = 0;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd", ec)) {
        struct stat status {};
        if (::stat(entry.path().c_str(), &status) == 0 && status.st_ino == wanted.st_ino &&
            status.st_dev == wanted.st_dev)
            ++count;
    }
    return count;
}

// A claim that made the folder removes the folder and its lock file at release,
// while another claim waits on that very file: the waiter must come away holding
// the lock of a file in the folder, never with no lock at all.
TEST(LockHandover, AWaiterBehindAFolderThatIsRemovedHoldsARealLock) {
    test::TempDir dir;
    const fs::path folder = dir / "fresh" / "data";
    std::optional<app::DataFolderClaim> first = app::claimDataFolder(folder, 0ms);
    ASSERT_TRUE(first->lock) << first->refusal;
    const fs::path lockFile = folder / FolderLock::kFileName;

    app::DataFolderClaim second;
    std::thread waiter([&] { second = app::claimDataFolder(folder, 60s); });
    // The waiter has opened the lock file once a second descriptor is on it: from
    // then on it waits on the file the first claim is about to remove.
    const auto limit = std::chrono::steady_clock::now() + 30s;
    while (descriptorsOn(lockFile) < 2 && std::chrono::steady_clock::now() < limit) std::this_thread::sleep_for(1ms);
    ASSERT_EQ(descriptorsOn(lockFile), 2) << "the waiter never opened the lock file";
    first.reset();  // wrote nothing: the lock file and the folder go
    waiter.join();

    EXPECT_FALSE(second.refused()) << second.refusal;
    ASSERT_TRUE(second.lock) << "went on without the lock";
    EXPECT_TRUE(fs::is_regular_file(lockFile));
    EXPECT_TRUE(FolderLock::take(folder, 0ms).inUse) << "the lock it holds is the folder's";
}

// Where the lock file cannot be opened and the folder is writable (here: it is
// gone and a file stands in its way), the claim is refused instead of going on.
TEST(LockHandover, ALockThatCannotBeHadIsARefusal) {
    test::TempDir dir;
    fs::create_directory(dir / "data");
    fs::create_directory(dir / "data" / FolderLock::kFileName);  // a folder where the lock file goes
    const app::DataFolderClaim claim = app::claimDataFolder(dir / "data", 0ms);
    EXPECT_TRUE(claim.refused());
    EXPECT_EQ(claim.exitCode, 1);
    EXPECT_FALSE(claim.lock);
}

// The lock holds the holder's process id: a lock file that is a second name of
// another file (a hard link to the progress) is not cut down to that number.
TEST(LockHandover, AHardLinkedLockFileIsNotTruncated) {
    test::TempDir dir;
    fs::create_directory(dir / "data");
    const std::string precious(64, 'p');
    test::writeBytes(dir / "data" / "precious", precious);
    fs::create_hard_link(dir / "data" / "precious", dir / "data" / FolderLock::kFileName);
    const app::DataFolderClaim claim = app::claimDataFolder(dir / "data", 0ms);
    EXPECT_TRUE(claim.refused());
    EXPECT_NE(claim.refusal.find("hard link"), std::string::npos) << claim.refusal;
    EXPECT_EQ(test::readBytes(dir / "data" / "precious"), precious);
}

int mainscoreOf(const fs::path& data) {
    const test::RunResult got = test::runColourflight({"store", "get", "Mainscore", "--data-dir", data.string()});
    return got.exitCode == 0 ? std::stoi(got.out) : 0;
}

// Through the binary: a screenshot on a new folder (which it leaves as it found
// it) with three runs queued behind it. Every run that played kept its points;
// one that could not get the folder said so and kept none.
TEST(LockHandover, RunsQueuedBehindAScreenshotOnANewFolderKeepTheirPoints) {
    test::TempDir dir;
    const test::EnvChanges env{{"XDG_CONFIG_HOME", (dir / "config").string()},
                               {"SDL_VIDEODRIVER", "offscreen"},
                               {"DISPLAY", std::nullopt},
                               {"WAYLAND_DISPLAY", std::nullopt},
                               // The GL driver's own allocations outlive the window (as the app tests say too).
                               {"ASAN_OPTIONS", "detect_leaks=0"}};
    const std::vector<std::string> run{"run", "--headless", "--level", "2"};
    std::vector<std::string> solo = run;
    solo.insert(solo.end(), {"--data-dir", (dir / "solo").string()});
    ASSERT_EQ(test::runColourflight(solo, env).exitCode, 0);
    const int points = mainscoreOf(dir / "solo");
    ASSERT_GT(points, 0);

    constexpr int kRounds = 3;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const fs::path data = dir / ("new-" + std::to_string(round)) / "data";
        test::TempDir shotOutput;
        test::SpawnedGame shot(
            {"screenshot", (dir / "shot.png").string(), "--frames", "30", "--data-dir", data.string()}, env,
            shotOutput.path());
        // The runs start once the screenshot holds the folder.
        const auto limit = std::chrono::steady_clock::now() + 60s;
        while (!fs::exists(data / FolderLock::kFileName) && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(1ms);
        std::vector<std::unique_ptr<test::TempDir>> outputs;
        std::vector<std::unique_ptr<test::SpawnedGame>> runs;
        std::vector<std::string> args = run;
        args.insert(args.end(), {"--data-dir", data.string()});
        for (int i = 0; i < 3; ++i) {
            outputs.push_back(std::make_unique<test::TempDir>());
            runs.push_back(std::make_unique<test::SpawnedGame>(args, env, outputs.back()->path()));
        }
        EXPECT_EQ(WEXITSTATUS(shot.wait()), 0) << shot.errText();
        int played = 0;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            const int status = runs[i]->wait();
            ASSERT_TRUE(WIFEXITED(status));
            if (WEXITSTATUS(status) == 0) {
                ++played;
            } else {
                EXPECT_EQ(WEXITSTATUS(status), 1);
                EXPECT_NE(runs[i]->errText().find("is in use by"), std::string::npos) << runs[i]->errText();
            }
        }
        EXPECT_EQ(mainscoreOf(data), played * points) << played << " runs played";
    }
}

}  // namespace
}  // namespace cf
