// A store file that can be read but not written: the saved progress stays in
// view, the session plays on in memory, and the file is left exactly as it was.
#include <gtest/gtest.h>
#include <signal.h>

#include <functional>

#include "engine/store/sqlite_store.h"
#include "platform/log.h"
#include "store/child_process.h"
#include "store/scratch_mount.h"
#include "store/temp_dir.h"

namespace cf {
namespace {

namespace fs = std::filesystem;

// The progress a previous session left: written, then closed cleanly or killed.
void saveProgress(const fs::path& file, bool closeCleanly) {
    const auto write = [&file] {
        Log log;
        log.setSink({});
        SqliteStore store(file, log);
        store.setInt("Mainscore", 42);
        store.setText("level0locked", "clear");
        store.setText("level1locked", "no");
        store.flush();
        store.setInt("Rate", 3);  // after the flush: only in the WAL
    };
    if (closeCleanly) {
        write();
        return;
    }
    // Killed before its destructor's checkpoint: the WAL still holds "Rate".
    const std::string child = test::inChild([&] {
        write();
        return std::string();
    });
    ASSERT_EQ(child, "");
}

struct ReadOnlyCase {
    const char* name;
    bool closeCleanly;
    bool wholeFolder;  // else only the file is read-only
};

void PrintTo(const ReadOnlyCase& c, std::ostream* out) { *out << c.name; }

const ReadOnlyCase kReadOnly[] = {
    {"ReadOnlyFile", true, false},
    {"ReadOnlyFolder", true, true},
    {"ReadOnlyFolderAfterAKill", false, true},
    {"ReadOnlyFileAfterAKill", false, false},
};

class ReadOnlyStore : public ::testing::TestWithParam<ReadOnlyCase> {};

TEST_P(ReadOnlyStore, KeepsTheSavedProgressReadableAndTheFileUntouched) {
    test::TempDir dir;
    const fs::path data = dir / "data";
    fs::create_directory(data);
    const fs::path file = data / SqliteStore::kFileName;
    saveProgress(file, GetParam().closeCleanly);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    const std::string before = test::readBytes(file);

    std::string why;
    {
        // A killed session's -wal and -shm are read-only with the folder, or stay
        // writable beside a read-only file: both must still be readable.
        const auto readOnly = test::ScratchMount::readOnly(GetParam().wholeFolder ? data : file, why);
        if (!readOnly) GTEST_SKIP() << why;
        Log log;
        CapturedLog captured(log);
        const std::unique_ptr<KeyValueStore> store = SqliteStore::open(data, log);
        EXPECT_FALSE(store->isPersistent());
        ASSERT_EQ(captured.lines().size(), 1u);
        const std::string& line = captured.lines().front();
        EXPECT_EQ(line.find("store: progress cannot be saved: "), 0u) << line;
        EXPECT_NE(line.find(test::quoted(file)), std::string::npos) << line;
        EXPECT_NE(line.find("the saved progress (4 entries) was read"), std::string::npos) << line;

        EXPECT_EQ(store->getInt("Mainscore"), 42);
        EXPECT_EQ(store->getText("level0locked"), "clear");
        EXPECT_EQ(store->getText("level1locked"), "no");
        EXPECT_EQ(store->getInt("Rate"), 3);

        // The session goes on in memory.
        store->setInt("Mainscore", 50);
        store->setText("level2locked", "no");
        store->flush();
        EXPECT_EQ(store->getInt("Mainscore"), 50);
        EXPECT_EQ(store->getText("level2locked"), "no");
        EXPECT_EQ(captured.lines().size(), 1u);
    }
    EXPECT_EQ(test::readBytes(file), before);
    Log log;
    CapturedLog captured(log);
    SqliteStore reopened(file, log);
    EXPECT_TRUE(reopened.isPersistent());
    EXPECT_EQ(reopened.getInt("Mainscore"), 42);
    EXPECT_EQ(reopened.getInt("Rate"), 3);
    EXPECT_FALSE(reopened.hasKey("level2locked"));
    EXPECT_TRUE(captured.lines().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadOnlyStore, ::testing::ValuesIn(kReadOnly),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cf
