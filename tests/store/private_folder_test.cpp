// The data folder and the folders above it that the game makes are the player's alone.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/store/private_folder.h"
#include "engine/store/sqlite_store.h"
#include "store/temp_dir.h"

namespace cf {
namespace {

namespace fs = std::filesystem;

mode_t modeOf(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

// Sets the umask for one test and puts the old one back.
class Umask {
public:
    explicit Umask(mode_t mask) : old_(::umask(mask)) {}
    ~Umask() { ::umask(old_); }

private:
    mode_t old_;
};

TEST(PrivateFolder, EveryFolderTheStoreCreatesIsOwnerOnly) {
    test::TempDir dir;
    const Umask permissive(0);  // would give 0777 to a plain mkdir
    fs::create_directory(dir / "existing");
    fs::permissions(dir / "existing", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                          fs::perms::others_read | fs::perms::others_exec);
    const fs::path data = dir / "existing" / "share" / "colourflight";
    Log log;
    CapturedLog captured(log);
    const auto store = SqliteStore::open(data, log);
    EXPECT_TRUE(store->isPersistent());
    EXPECT_TRUE(captured.lines().empty());
    EXPECT_EQ(modeOf(dir / "existing" / "share"), 0700u);
    EXPECT_EQ(modeOf(data), 0700u);
    EXPECT_EQ(modeOf(dir / "existing"), 0755u) << "a folder that existed is left as it was";
}

TEST(PrivateFolder, AFileInTheWayIsAnError) {
    test::TempDir dir;
    test::writeBytes(dir / "plain", "x");
    std::error_code error;
    EXPECT_FALSE(createPrivateFolders(dir / "plain" / "sub", error));
    EXPECT_EQ(error, std::errc::not_a_directory) << error.message();
    EXPECT_FALSE(createPrivateFolders(dir / "plain", error));
    EXPECT_EQ(error, std::errc::not_a_directory) << error.message();
    EXPECT_TRUE(createPrivateFolders(dir.path(), error)) << error.message();
}

}  // namespace
}  // namespace cf
