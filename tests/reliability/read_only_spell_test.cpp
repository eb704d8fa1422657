// A progress file made read-only for a while, as a player (not root) meets it:
// the game plays on in memory meanwhile, and saves again once the file is
// writable, because the store's companions keep the store's own mode.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "app/run_binary.h"
#include "reliability/as_player.h"

namespace cf {
namespace {

namespace fs = std::filesystem;

mode_t permissionBits(const fs::path& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

class ReadOnlySpell : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test::canActAsAnotherUser()) GTEST_SKIP() << "needs root to act as an unprivileged player";
        fs::create_directories(home_ / "config");
        test::giveToUnprivilegedUser(dir_.path());
        if (const std::string why = test::whyUnprivilegedUserCannotReach(dir_.path()); !why.empty())
            GTEST_SKIP() << why;
    }
    test::RunResult run() const {
        return test::runAsPlayer(home_, {"run", "--headless", "--level", "2", "--data-dir", data_.string()});
    }
    int mainscore() const {
        const test::RunResult got =
            test::runAsPlayer(home_, {"store", "get", "Mainscore", "--data-dir", data_.string()});
        return got.exitCode == 0 ? std::stoi(got.out) : -1;
    }

    test::TempDir dir_;
    fs::path home_ = dir_ / "home";
    fs::path data_ = dir_ / "data";
};

TEST_F(ReadOnlySpell, SavingComesBackOnceTheFileIsWritableAgain) {
    ASSERT_EQ(run().exitCode, 0);
    const int points = mainscore();
    ASSERT_GT(points, 0);
    EXPECT_EQ(permissionBits(data_ / "progress.sqlite"), 0600u);

    fs::permissions(data_ / "progress.sqlite", fs::perms(0444));
    const test::RunResult readOnly = run();
    EXPECT_EQ(readOnly.exitCode, 1) << "a run whose points are not kept did not do its job";
    EXPECT_NE(readOnly.err.find("'" + (data_ / "progress.sqlite").string() + "' is read-only"), std::string::npos)
        << readOnly.err;
    EXPECT_EQ(mainscore(), points);
    // What the read-only spell made beside the file has the store's mode, not the file's 0444.
    for (const char* companion : {"progress.sqlite-wal", "progress.sqlite-shm"}) {
        const fs::path file = data_ / companion;
        if (fs::exists(file)) {
            EXPECT_EQ(permissionBits(file), 0600u) << companion;
        }
    }

    fs::permissions(data_ / "progress.sqlite", fs::perms(0600));
    for (int later = 1; later <= 2; ++later) {
        const test::RunResult again = run();
        EXPECT_EQ(again.exitCode, 0) << again.err;
        EXPECT_EQ(mainscore(), points * (1 + later));
    }
}

// A companion the player cannot write (another user's): the line names it, not the progress file.
TEST_F(ReadOnlySpell, TheMessageNamesTheCompanionAtFault) {
    ASSERT_EQ(run().exitCode, 0);
    const fs::path shm = data_ / "progress.sqlite-shm";
    test::writeBytes(shm, "");
    ASSERT_EQ(::chown(shm.c_str(), 0, 0), 0);
    fs::permissions(shm, fs::perms(0444));
    const test::RunResult result = run();
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("'" + shm.string() + "'"), std::string::npos) << result.err;
}

}  // namespace
}  // namespace cf
