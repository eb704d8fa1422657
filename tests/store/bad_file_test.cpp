// Store files the game cannot use: moved aside untouched, and a fresh store started.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <random>
#include <regex>

#include "engine/store/sqlite_store.h"
#include "platform/clock.h"
#include "store/temp_dir.h"

namespace cf {
namespace {

namespace fs = std::filesystem;

// 2026-12-23 10:15:00 local time.
constexpr std::int64_t kPinnedTicks = kUnixEpochTicks + 1'798'020'900LL * kTicksPerSecond;
// This is kPinnedTicks written as date and time, the ending a file moved aside at that moment must
// get. Change the two constants together.
constexpr const char* kPinnedSuffix = ".corrupt-20261223-101500";

// The standard fixes the output of mt19937, so a seed gives the same bytes on every run and a
// failure can be repeated.
std::string randomBytes(std::size_t count, unsigned seed) {
    std::mt19937 generator(seed);
    std::string bytes(count, '\0');
    for (char& byte : bytes) byte = static_cast<char>(generator() & 0xff);
    return bytes;
}

// The bytes of a healthy, closed store file holding `keys` texts of 200 bytes.
std::string realDatabaseBytes(const fs::path& scratchFolder, int keys) {
    fs::create_directories(scratchFolder);
    const fs::path file = scratchFolder / "progress.sqlite";
    {
        // The inner scope closes the store before the file is read; until then the latest writes
        // may still sit in the WAL. The log is declared first so that it outlives the store using
        // it.
        Log log;
        SqliteStore store(file, log);
        // The fill letter runs from a to z and starts over: key 25 holds z's and key 26 a's again.
        // With 500 keys the texts alone take 100,000 bytes, which spreads them over many pages.
        for (int i = 0; i < keys; ++i) store.setText("key " + std::to_string(i), std::string(200, 'a' + i % 26));
    }
    return test::readBytes(file);
}

// Works through a plain SQLite connection, past the store, and creates the file if there is none.
// A failed ASSERT leaves only this helper, so the caller carries on unless it checks for fatal
// failures.
void runSql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    // SQLite allocates the message, so SQLite must free it; a null pointer, as after success, is
    // allowed.
    sqlite3_free(error);
    sqlite3_close(db);
}

// Compares file contents without printing kilobytes of bytes on failure.
::testing::AssertionResult sameBytes(const std::string& actual, const std::string& expected) {
    if (actual == expected) return ::testing::AssertionSuccess();
    // If one string is the start of the other, the scan stops at the shorter length: 3 bytes
    // against 5 with the same beginning reports byte 3.
    std::size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
    return ::testing::AssertionFailure() << actual.size() << " bytes where " << expected.size()
                                         << " were expected, first difference at byte " << at;
}

struct BadFileCase {
    const char* name;
    // Writes the bad file at `file`; the folder is passed as well so that a case can build a
    // healthy database in a scratch folder beside it.
    std::function<void(const test::TempDir&, const fs::path& file)> make;
    const char* problem;  // what the log line must say about the file
};

// gtest names the failing case instead of dumping its bytes.
void PrintTo(const BadFileCase& c, std::ostream* out) { *out << c.name; }

// The cases fail at three depths: content that is no database at all, a valid first page with
// missing or ruined pages behind it, and a sound database whose table does not fit.
const BadFileCase kBadFiles[] = {
    {"RandomBytes", [](const test::TempDir&, const fs::path& file) { test::writeBytes(file, randomBytes(8192, 1)); },
     "is not a database"},
    {"TextFile",
     [](const test::TempDir&, const fs::path& file) {
         std::string text;
         for (int i = 0; i < 200; ++i) text += "Mainscore=" + std::to_string(i) + "\n";
         test::writeBytes(file, text);
     },
     "is not a database"},
    {"TruncatedDatabase",
     [](const test::TempDir& dir, const fs::path& file) {
         const std::string bytes = realDatabaseBytes(dir / "scratch", 500);
         // Makes sure the half that is kept still has more than four pages of 4096 bytes. The
         // first page then survives and the damage is the missing rest. A failure here returns
         // only from the lambda.
         ASSERT_GT(bytes.size(), 8 * 4096u);
         test::writeBytes(file, bytes.substr(0, bytes.size() / 2));
     },
     "is corrupt"},
    {"ScrambledPages",
     [](const test::TempDir& dir, const fs::path& file) {
         std::string bytes = realDatabaseBytes(dir / "scratch", 500);
         // Covers everything behind the first page. The subtraction is unsigned and relies on the
         // file being larger than 4096 bytes, which 500 keys ensure.
         const std::string noise = randomBytes(bytes.size() - 4096, 2);
         bytes.replace(4096, noise.size(), noise);  // the header page stays valid
         test::writeBytes(file, bytes);
     },
     "is corrupt"},
    {"ForeignKvTable",
     [](const test::TempDir&, const fs::path& file) {
         // SQLite finds nothing wrong with this file; only the columns of `kv` give it away.
         runSql(file, "CREATE TABLE kv(name TEXT, score REAL); INSERT INTO kv VALUES('someone', 1.5);");
     },
     "has a table 'kv' of another layout"},
};

// The parameterised tests are registered as Cases/BadStoreFile, so the plain TESTs further down
// can use the name BadStoreFile without clashing with this fixture.
class BadStoreFile : public ::testing::TestWithParam<BadFileCase> {};

TEST_P(BadStoreFile, IsMovedAsideIntactAndAFreshStoreWorks) {
    test::TempDir dir;
    const fs::path file = dir / "progress.sqlite";
    GetParam().make(dir, file);
    // An ASSERT that fails inside `make` does not end this test by itself. Without this check it
    // would go on with a missing or half-made file.
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    // Must be read before the store opens, since opening moves the file away and puts a new one in
    // its place.
    const std::string original = test::readBytes(file);
    const fs::path aside = file.string() + kPinnedSuffix;

    Log log;
    CapturedLog captured(log);
    const ManualClock clock(kPinnedTicks);
    {
        SqliteStore store(file, log, clock);
        // The capture was attached before the store was built, so this sees the line logged during
        // construction, and shows that there was just one.
        ASSERT_EQ(captured.lines().size(), 1u);
        const std::string& line = captured.lines().front();
        EXPECT_NE(line.find(test::quoted(file) + " " + GetParam().problem), std::string::npos) << line;
        EXPECT_NE(line.find("moved it to " + test::quoted(aside)), std::string::npos) << line;
        EXPECT_TRUE(sameBytes(test::readBytes(aside), original));
        EXPECT_TRUE(store.isPersistent());
        EXPECT_TRUE(store.entries().empty());
        // Written here and read again after reopening, which proves that the fresh store really
        // saves to disk under the old name.
        store.setInt("Mainscore", 5);
    }
    // No pinned clock is needed, as nothing should be moved this time. It shares the log, so a
    // second complaint would raise the line count.
    SqliteStore reopened(file, log);
    EXPECT_EQ(captured.lines().size(), 1u);
    EXPECT_EQ(reopened.getInt("Mainscore"), 5);
    EXPECT_EQ(reopened.entries().size(), 1u);
    EXPECT_TRUE(sameBytes(test::readBytes(aside), original));
}

// The case name becomes the end of the test name, so names in the table must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, BadStoreFile, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// SQLite takes a file of zero bytes for a new database, so this one is used in place: nothing is
// logged and nothing moved aside.
TEST(BadStoreFile, EmptyFileIsAnEmptyStore) {
    test::TempDir dir;
    const fs::path file = dir / "progress.sqlite";
    test::writeBytes(file, "");
    Log log;
    CapturedLog captured(log);
    {
        SqliteStore store(file, log);
        EXPECT_TRUE(store.isPersistent());
        store.setText("ShipName", "Falcon");
    }
    EXPECT_EQ(SqliteStore(file, log).getText("ShipName"), "Falcon");
    EXPECT_TRUE(captured.lines().empty());
    // One entry means that there is no moved file and also that no -wal or -shm file is left after
    // the stores have closed.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(BadStoreFile, CompanionFilesMoveWithIt) {
    test::TempDir dir;
    const fs::path file = dir / "progress.sqlite";
    // The main file has to be unusable, as only then is it moved and its companions with it.
    test::writeBytes(file, randomBytes(4096, 3));
    // A WAL left beside a fresh file would be replayed into it, so it must go too.
    const std::string wal = realDatabaseBytes(dir / "scratch", 3).substr(0, 4096);
    // The content is the start of a database file; the test needs only bytes it can recognise
    // again after the move.
    test::writeBytes(file.string() + "-wal", wal);
    test::writeBytes(file.string() + "-shm", "shared memory");

    Log log;
    CapturedLog captured(log);
    const ManualClock clock(kPinnedTicks);
    {
        SqliteStore store(file, log, clock);
        store.setInt("Mainscore", 5);
    }
    // The suffix goes before "-wal" and "-shm". SQLite finds companions by adding those endings to
    // the database name, so the moved files still belong together.
    const std::string aside = file.string() + kPinnedSuffix;
    EXPECT_TRUE(sameBytes(test::readBytes(aside + "-wal"), wal));
    // The -shm file is SQLite's scratch index of the WAL, rebuilt whenever a WAL is
    // opened, so only its move is promised, not its bytes.
    EXPECT_TRUE(fs::exists(aside + "-shm"));
    // Three files were moved, but the player is told once.
    EXPECT_EQ(captured.lines().size(), 1u);
    // Mainscore alone shows that none of the three keys used to make the companion's bytes turned
    // up in the fresh store.
    const std::vector<StoredEntry> entries = SqliteStore(file, log).entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].key, "Mainscore");
}

// The clock stands still, so both files would get the same name. The first keeps the plain suffix
// and the second gets "-2", which saves the first from being overwritten.
TEST(BadStoreFile, SecondBadFileInTheSameSecondGetsACounter) {
    test::TempDir dir;
    const fs::path file = dir / "progress.sqlite";
    const ManualClock clock(kPinnedTicks);
    Log log;
    CapturedLog captured(log);
    test::writeBytes(file, "first bad file, long enough to be taken for a database header at all");
    { SqliteStore store(file, log, clock); }
    // Replaces the fresh database that the first store left behind. That store is already closed,
    // as it lived only inside its braces.
    test::writeBytes(file, "second bad file, long enough to be taken for a database header at all");
    { SqliteStore store(file, log, clock); }

    const std::string aside = file.string() + kPinnedSuffix;
    EXPECT_EQ(test::readBytes(aside), "first bad file, long enough to be taken for a database header at all");
    EXPECT_EQ(test::readBytes(aside + "-2"), "second bad file, long enough to be taken for a database header at all");
    ASSERT_EQ(captured.lines().size(), 2u);
    EXPECT_NE(captured.lines()[1].find(test::quoted(aside + "-2")), std::string::npos) << captured.lines()[1];
}

TEST(BadStoreFile, FactoryNamesTheMovedFileWithTheCurrentTime) {
    test::TempDir dir;
    test::writeBytes(dir / "progress.sqlite", randomBytes(4096, 4));
    Log log;
    CapturedLog captured(log);
    // The factory takes the folder and no clock, so the suffix comes from the real time and cannot
    // be compared with a fixed text.
    const auto store = SqliteStore::open(dir.path(), log);
    EXPECT_TRUE(store->isPersistent());
    std::vector<std::string> moved;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        const std::string name = entry.path().filename().string();
        // The store is still open, so its own -wal and -shm files may be in the folder and are
        // passed over. A moved file goes on with a dot after "sqlite" and is therefore kept.
        if (name != "progress.sqlite" && name.find("progress.sqlite-") != 0) moved.push_back(name);
    }
    ASSERT_EQ(moved.size(), 1u);
    // Checks the shape only: eight digits of date starting with 20, a hyphen, six digits of time.
    // The whole name must match, so a counter such as "-2" would fail.
    EXPECT_TRUE(std::regex_match(moved[0], std::regex(R"(progress\.sqlite\.corrupt-20\d{6}-\d{6})"))) << moved[0];
    EXPECT_EQ(captured.lines().size(), 1u);
}

TEST(StoreSchema, RowsOfTheWrongValueTypeAreSkippedAndKept) {
    test::TempDir dir;
    const fs::path file = dir / "progress.sqlite";
    {
        Log log;
        // Lets the store create `kv` in its own layout. The temporary closes at the end of the
        // statement, before runSql opens the file.
        SqliteStore(file, log).setInt("Mainscore", 1);  // our own table
    }
    // type 0 is an integer row, 1 a text row.
    runSql(file,
           "INSERT INTO kv VALUES('Rate', 0, 'lots');"           // a text where a number belongs
           "INSERT INTO kv VALUES('startvalue', 0, 1.5);"        // not a whole number
           "INSERT INTO kv VALUES('level0locked', 1, 5);"        // a number where a text belongs
           "INSERT INTO kv VALUES('level1locked', 1, x'6e6f');"  // bytes, not a text
           "INSERT INTO kv VALUES('LastChestOpen', 7, 'x');"     // a type that does not exist
           "INSERT INTO kv VALUES('big', 0, 4294967296);"        // out of 32-bit range
           "INSERT INTO kv VALUES('odd', 'zero', 1);"            // a type that is not a number
           "INSERT INTO kv VALUES('ship0locked', 1, 'no');");    // a good row among them
    Log log;
    CapturedLog captured(log);
    {
        SqliteStore store(file, log);
        EXPECT_TRUE(store.isPersistent());
        ASSERT_EQ(captured.lines().size(), 1u);
        // Eight rows were inserted and one of them is good, which leaves seven to ignore. They are
        // reported in one line with their number, not one by one.
        EXPECT_EQ(captured.lines().front(), "store: ignored 7 entries of unknown type or range in " +
                                                test::quoted(file) + "; they stay in the file unread");
        const std::vector<StoredEntry> entries = store.entries();
        ASSERT_EQ(entries.size(), 2u);
        EXPECT_EQ(entries[0].key, "Mainscore");
        EXPECT_EQ(entries[0].intValue, 1);
        EXPECT_EQ(entries[1].key, "ship0locked");
        EXPECT_EQ(entries[1].textValue, "no");
        // A skipped row reads like a missing key, so the caller's default comes back.
        EXPECT_EQ(store.getInt("Rate", -1), -1);
        EXPECT_EQ(store.getText("level0locked", "none"), "none");
    }
    // Counted through a separate connection, because the store does not show the rows it skipped.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* count = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM kv", -1, &count, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
    // The row written by the store plus the eight inserted: the bad ones were neither deleted nor
    // rewritten.
    EXPECT_EQ(sqlite3_column_int(count, 0), 9);
    // The statement has to be finalized first; sqlite3_close refuses to close a connection that
    // still has one.
    sqlite3_finalize(count);
    sqlite3_close(db);
}

// Tables beside the game's own in its progress file (added by the player's tools)
// are kept as they are. (A database with none of the game's tables is another
// program's, and is not written at all: see the reliability tests.)
TEST(StoreSchema, OtherTablesInTheFileAreKept) {
    test::TempDir dir;
    const fs::path file = dir / "progress.sqlite";
    Log log;
    // Creates the game's own table first, so that the file counts as the game's when the other
    // table is added.
    SqliteStore(file, log).setInt("Before", 1);
    runSql(file, "CREATE TABLE leaderboard(name TEXT, points INTEGER); INSERT INTO leaderboard VALUES('ace', 120);");
    // Capturing starts after the setup, so the check for no lines covers the openings with the
    // extra table in place.
    CapturedLog captured(log);
    {
        SqliteStore store(file, log);
        EXPECT_TRUE(store.isPersistent());
        // The store must also write here, since opening alone would not show that saving leaves
        // the other table as it was.
        store.setInt("Mainscore", 5);
    }
    EXPECT_TRUE(captured.lines().empty());
    EXPECT_EQ(SqliteStore(file, log).getInt("Mainscore"), 5);

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* select = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT name, points FROM leaderboard", -1, &select, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(select), SQLITE_ROW);
    // The text pointer is valid only until the next step or finalize, so it is compared before the
    // statement moves on.
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)), "ace");
    EXPECT_EQ(sqlite3_column_int(select, 1), 120);
    // No second row: the table still holds exactly what was put in.
    EXPECT_EQ(sqlite3_step(select), SQLITE_DONE);
    sqlite3_finalize(select);
    sqlite3_close(db);
}

}  // namespace
}  // namespace cf
