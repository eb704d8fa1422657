// Run records in the store's database: kept across openings, on their own table
// beside the progress keys and never among them, and a file that cannot hold them
// is one line and records for this process only.
#include "engine/store/run_stats_store.h"

#include <gtest/gtest.h>

#include "engine/store/sqlite_store.h"
#include "store/temp_dir.h"

namespace cf {
namespace {

// Two connections share one file here: the progress store and the run records. Both are closed and
// reopened, so the later checks read what reached the file and not what an object still held.
TEST(SqliteRunStats, KeepsRecordsAcrossOpeningsBesideTheProgressKeys) {
    test::TempDir dir;
    Log log;
    // Attached before anything opens, so the final check that no line was logged covers every
    // opening in the test.
    CapturedLog lines(log);
    {
        auto store = SqliteStore::open(dir.path(), log);
        store->setText("level0locked", "no");
        auto records = SqliteRunStats::open(dir / SqliteStore::kFileName, log);
        ASSERT_TRUE(records->isPersistent());
        records->startAttempt(3);
        records->startAttempt(3);
        // Two attempts and a reach of 61 must come back as {2, 61}. Level 30 gets an attempt but
        // no reach, so it keeps 0 as its second value.
        records->reach(3, 61);
        records->startAttempt(30);
        store->flush();
    }
    auto records = SqliteRunStats::open(dir / SqliteStore::kFileName, log);
    EXPECT_EQ(records->record(3), (LevelRunRecord{2, 61}));
    EXPECT_EQ(records->record(30), (LevelRunRecord{1, 0}));
    // A level without a record reads as a default LevelRunRecord, not as an error.
    EXPECT_EQ(records->record(4), LevelRunRecord{});
    auto store = SqliteStore::open(dir.path(), log);
    const std::vector<StoredEntry> entries = store->entries();
    ASSERT_EQ(entries.size(), 1u) << "run records reached the key-value namespace";
    EXPECT_EQ(entries[0].key, "level0locked");
    // Wiping the progress leaves the records: they are not among its keys.
    store->deleteAll();
    // A fresh connection reads the file again, because the records object opened earlier might
    // answer from its own memory.
    EXPECT_EQ(SqliteRunStats::open(dir / SqliteStore::kFileName, log)->record(3).attempts, 2);
    EXPECT_TRUE(lines.lines().empty());
}

TEST(SqliteRunStats, KeepsStarsAndGhostsAcrossOpeningsAndAResetForgetsThem) {
    test::TempDir dir;
    Log log;
    CapturedLog lines(log);
    const auto file = dir / SqliteStore::kFileName;
    auto store = SqliteStore::open(dir.path(), log);
    store->setText("level0locked", "clear");
    {
        auto records = SqliteRunStats::open(file, log);
        records->clearedWithStars(4, 0b011u);
        records->clearedWithStars(12, 0b111u);
        // The bytes include 0 and 255, so a ghost cut at a zero byte or stored as plain text would
        // not compare equal.
        records->flew(12, 100, {7, 0, 255, 3});
    }
    {
        auto records = SqliteRunStats::open(file, log);
        EXPECT_EQ(records->stars(4), 0b011u);
        EXPECT_EQ(records->stars(12), 0b111u);
        EXPECT_EQ(records->ghost(12), (std::vector<std::uint8_t>{7, 0, 255, 3}));
        // The total counts set bits over all levels: 0b011 gives 2 and 0b111 gives 3, so 5.
        EXPECT_EQ(SqliteRunStats::copyInMemory(file, log)->starTotal(), 5);
        ASSERT_EQ(store->entries().size(), 1u) << "stars reached the key-value namespace";
        records->forgetAll();
    }
    EXPECT_EQ(SqliteRunStats::open(file, log)->starTotal(), 0);
    EXPECT_TRUE(SqliteRunStats::open(file, log)->ghost(12).empty());
    EXPECT_TRUE(lines.lines().empty());
}

TEST(SqliteRunStats, AResetForgetsEveryRecordInTheFileAndACopyNeverWritesIt) {
    test::TempDir dir;
    Log log;
    CapturedLog lines(log);
    const auto file = dir / SqliteStore::kFileName;
    auto store = SqliteStore::open(dir.path(), log);
    {
        auto records = SqliteRunStats::open(file, log);
        records->startAttempt(3);
        records->reach(3, 61);
        records->startAttempt(7);
    }
    // The flush moves committed pages from the WAL into the database file, so the bytes read next
    // already hold the records and form a steady baseline.
    store->flush();
    const std::string saved = test::readBytes(file);
    {
        auto copy = SqliteRunStats::copyInMemory(file, log);
        EXPECT_EQ(copy->record(3), (LevelRunRecord{1, 61}));
        EXPECT_FALSE(copy->isPersistent());
        copy->startAttempt(3);
        copy->forgetAll();
        // Level 7 came from the file and was not touched through the copy, so its absence shows
        // that the reset covers loaded records too.
        EXPECT_EQ(copy->record(7), LevelRunRecord{});
    }
    EXPECT_EQ(test::readBytes(file), saved) << "the copy wrote to the file";
    // A missing file gives an empty copy, and the check at the end of the test requires that it
    // logs nothing.
    EXPECT_EQ(SqliteRunStats::copyInMemory(dir / "absent.sqlite", log)->record(3), LevelRunRecord{});

    auto records = SqliteRunStats::open(file, log);
    const unsigned long before = records->revision();
    records->forgetAll();
    // Only a change of revision is required, not a particular step.
    EXPECT_NE(records->revision(), before);
    EXPECT_EQ(SqliteRunStats::open(file, log)->record(3), LevelRunRecord{});
    EXPECT_EQ(SqliteRunStats::open(file, log)->record(7), LevelRunRecord{});
    EXPECT_TRUE(lines.lines().empty());
}

TEST(SqliteRunStats, AFileThatIsNoDatabaseLeavesRecordsInMemoryAndSaysSoOnce) {
    test::TempDir dir;
    const auto file = dir / "progress.sqlite";
    // The temporary stream closes at the end of this statement, so all 4096 bytes are on disk
    // before the open.
    std::ofstream(file) << std::string(4096, 'x');
    Log log;
    CapturedLog lines(log);
    auto records = SqliteRunStats::open(file, log);
    EXPECT_FALSE(records->isPersistent());
    EXPECT_EQ(records->startAttempt(1), 1);
    EXPECT_EQ(records->startAttempt(1), 2);
    // Counted after two further attempts, so it also shows that using the records in memory adds
    // no second line.
    ASSERT_EQ(lines.lines().size(), 1u);
    EXPECT_NE(lines.lines()[0].find(file.string()), std::string::npos) << lines.lines()[0];
    EXPECT_EQ(test::readBytes(file), std::string(4096, 'x')) << "the file was changed";
}

}  // namespace
}  // namespace cf
