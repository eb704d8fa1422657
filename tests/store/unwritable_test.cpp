// A data folder where progress cannot be saved: the game keeps playing in memory.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "engine/store/sqlite_store.h"
#include "store/other_user.h"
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

// The first two cases fail because of what kind of thing is in the way, which stops root as well;
// the last two fail by mode bits alone and are skipped for root.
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
         // Without the write bit the folder can still be entered and listed, but no file can be
         // created in it.
         fs::permissions(dir / "data", fs::perms::owner_read | fs::perms::owner_exec);
         return dir / "data";
     },
     true},
    {"ReadOnlyFile",
     [](const test::TempDir& dir) {
         fs::create_directory(dir / "data");
         {
             Log log;
             // The temporary store is destroyed at the end of this statement, so the file exists
             // and is closed before its mode changes below.
             SqliteStore(dir / "data" / "progress.sqlite", log).setInt("Mainscore", 1);
         }
         fs::permissions(dir / "data" / "progress.sqlite", fs::perms::owner_read);
         return dir / "data";
     },
     true},
};

class UnwritableDataFolder : public ::testing::TestWithParam<UnwritableCase> {};

// The checks of one case; the failures as one line, empty when all held (the
// permission cases run in a child as another user, where gtest cannot report).
std::string checkMemoryStore(const fs::path& dataDir) {
    std::string failures;
    const auto check = [&failures](bool held, const std::string& what) {
        if (!held) failures += what + "; ";
    };
    Log log;
    CapturedLog captured(log);

    const std::unique_ptr<KeyValueStore> store = SqliteStore::open(dataDir, log);
    if (!store) return "no store";
    check(!store->isPersistent(), "the store says it is persistent");
    if (captured.lines().size() != 1u) return failures + std::to_string(captured.lines().size()) + " log lines";
    const std::string line = captured.lines().front();
    check(line.find("store: progress cannot be saved: ") == 0u, "the line is " + line);
    // It names the data folder or the file in it.
    std::string quotedStart(1, '\'');
    quotedStart += dataDir.string();
    check(line.find(quotedStart) != std::string::npos, "the line names no file: " + line);

    store->setText("Mainscore", "x");
    store->setInt("Mainscore", 5);
    store->setText("ShipName", "Falcon");
    store->flush();
    check(store->getInt("Mainscore") == 5, "Mainscore is not 5");
    check(store->getText("Mainscore", "none") == "none", "Mainscore reads as a text");
    check(store->entries().size() == 2u, "not 2 entries");
    store->deleteAll();
    check(!store->hasKey("ShipName"), "the wipe kept ShipName");
    check(captured.lines().size() == 1u, "more log lines later");
    return failures;
}

TEST_P(UnwritableDataFolder, GivesAWorkingMemoryStoreAndOneLogLine) {
    test::TempDir dir;
    const fs::path dataDir = GetParam().prepare(dir);
    // Root passes every permission check: as root, those cases run as an unprivileged user.
    if (!GetParam().reliesOnPermissions || !test::canActAsAnotherUser()) {
        EXPECT_EQ(checkMemoryStore(dataDir), "");
        return;
    }
    test::giveToUnprivilegedUser(dir.path());
    if (const std::string why = test::whyUnprivilegedUserCannotReach(dir.path()); !why.empty()) GTEST_SKIP() << why;
    EXPECT_EQ(test::asUnprivilegedUser([&] { return checkMemoryStore(dataDir); }), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, UnwritableDataFolder, ::testing::ValuesIn(kUnwritable),
                         [](const auto& info) { return std::string(info.param.name); });

// A plain TEST, so it runs once and not for each case of the table.
TEST(UnwritableDataFolder, MissingFolderIsCreated) {
    test::TempDir dir;
    Log log;
    CapturedLog captured(log);
    // None of the three levels exists yet, so open has to create the parents too.
    const fs::path dataDir = dir / "a" / "b" / "colourflight";
    {
        const auto store = SqliteStore::open(dataDir, log);
        EXPECT_TRUE(store->isPersistent());
        store->setInt("Mainscore", 5);
    }
    EXPECT_TRUE(fs::is_regular_file(dataDir / "progress.sqlite"));
    // The first store is already closed here, so the 5 can only come from the file.
    EXPECT_EQ(SqliteStore::open(dataDir, log)->getInt("Mainscore"), 5);
    EXPECT_TRUE(captured.lines().empty());
}

}  // namespace
}  // namespace cf
