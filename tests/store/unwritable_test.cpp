// A data folder where progress cannot be saved: the game keeps playing in memory.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "engine/store/sqlite_store.h"
#include "store/temp_dir.h"

namespace cf {
namespace {

namespace fs = std::filesystem;

struct UnwritableCase {
    const char* name;
    std::function<fs::path(const test::TempDir&)> prepare;  // returns the data folder
    bool reliesOnPermissions;                               // root ignores them
};

// gtest names the failing case instead of dumping its bytes.
void PrintTo(const UnwritableCase& c, std::ostream* out) { *out << c.name; }

const UnwritableCase kUnwritable[] = {
    {"FolderUnderARegularFile",
     [](const test::TempDir& dir) {
         test::writeBytes(dir / "plain", "a file, so nothing can be created under it");
         return dir / "plain" / "sub";
     },
     false},
    {"StoreFileIsAFolder",
     [](const test::TempDir& dir) {
         fs::create_directories(dir / "data" / "progress.sqlite");
         return dir / "data";
     },
     false},
    {"ReadOnlyFolder",
     [](const test::TempDir& dir) {
         fs::create_directory(dir / "data");
         fs::permissions(dir / "data", fs::perms::owner_read | fs::perms::owner_exec);
         return dir / "data";
     },
     true},
    {"ReadOnlyFile",
     [](const test::TempDir& dir) {
         fs::create_directory(dir / "data");
         {
             Log log;
             SqliteStore(dir / "data" / "progress.sqlite", log).setInt("Mainscore", 1);
         }
         fs::permissions(dir / "data" / "progress.sqlite", fs::perms::owner_read);
         return dir / "data";
     },
     true},
};

class UnwritableDataFolder : public ::testing::TestWithParam<UnwritableCase> {};

TEST_P(UnwritableDataFolder, GivesAWorkingMemoryStoreAndOneLogLine) {
    if (GetParam().reliesOnPermissions && geteuid() == 0) GTEST_SKIP() << "root ignores file permissions";
    test::TempDir dir;
    const fs::path dataDir = GetParam().prepare(dir);
    Log log;
    CapturedLog captured(log);

    const std::unique_ptr<KeyValueStore> store = SqliteStore::open(dataDir, log);
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(store->isPersistent());
    ASSERT_EQ(captured.lines().size(), 1u);
    const std::string& line = captured.lines().front();
    EXPECT_EQ(line.find("store: progress cannot be saved: "), 0u) << line;
    // It names the data folder or the file in it.
    std::string quotedStart(1, '\'');
    quotedStart += dataDir.string();
    EXPECT_NE(line.find(quotedStart), std::string::npos) << line;

    store->setText("Mainscore", "x");
    store->setInt("Mainscore", 5);
    store->setText("ShipName", "Falcon");
    store->flush();
    EXPECT_EQ(store->getInt("Mainscore"), 5);
    EXPECT_EQ(store->getText("Mainscore", "none"), "none");
    EXPECT_EQ(store->entries().size(), 2u);
    store->deleteAll();
    EXPECT_FALSE(store->hasKey("ShipName"));
    EXPECT_EQ(captured.lines().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, UnwritableDataFolder, ::testing::ValuesIn(kUnwritable),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UnwritableDataFolder, MissingFolderIsCreated) {
    test::TempDir dir;
    Log log;
    CapturedLog captured(log);
    const fs::path dataDir = dir / "a" / "b" / "colourflight";
    {
        const auto store = SqliteStore::open(dataDir, log);
        EXPECT_TRUE(store->isPersistent());
        store->setInt("Mainscore", 5);
    }
    EXPECT_TRUE(fs::is_regular_file(dataDir / "progress.sqlite"));
    EXPECT_EQ(SqliteStore::open(dataDir, log)->getInt("Mainscore"), 5);
    EXPECT_TRUE(captured.lines().empty());
}

}  // namespace
}  // namespace cf
