// Bad files of every kind the game reads: a store file, a settings file, a level
// file that is empty, cut short, random bytes, of another layout, of the wrong
// types or absurd sizes. Each gives one line naming the file and the problem; the
// file is kept (moved aside, or left where it is: the game never writes settings
// or levels); the game goes on with defaults.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <random>

#include "app/run_binary.h"
#include "content/level_data.h"
#include "engine/store/sqlite_store.h"

namespace cf {
namespace {

namespace fs = std::filesystem;

// Two parameterised suites and one loop share a pattern: write one bad file into a fresh temporary
// folder, let the game or its loader read it, then check the report and the bytes on disk. The
// store and settings suites start the real binary headless and pick their lines out of its stderr,
// while the level test calls the loader in this process and reads the error it returns. Expected
// messages are fragments searched for within the line, so the wording around them may change.
const fs::path kLevels = fs::path(__FILE__).parent_path().parent_path().parent_path() / "assets" / "levels";

// The C++ standard fixes the output of mt19937 for a given seed, so a case has the same bytes in
// every run and on every platform, and a failure can be repeated. Only the low 8 bits of each
// number are used; a standard distribution could give other values with another library.
std::string randomBytes(std::size_t count, unsigned seed) {
    std::mt19937 generator(seed);
    std::string bytes(count, '\0');
    for (char& byte : bytes) byte = static_cast<char>(generator() & 0xff);
    return bytes;
}

// nested(3) gives "[[[]]]". The brackets balance, so the text is valid JSON and only its depth can
// be refused.
std::string nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// Keeps the order of stderr and matches only at the start of a line, so a message that merely
// mentions the prefix is not counted.
std::vector<std::string> linesStartingWith(const test::RunResult& result, const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& line : result.errLines())
        if (line.starts_with(prefix)) found.push_back(line);
    return found;
}

// The ASSERT here returns from this helper only, not from the test that called it, which is why
// the test looks at HasFatalFailure afterwards. The connection is closed before returning, so the
// caller can read or cut the file with no lock or open handle left on it.
void runSql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// ---- the store, through the game ------------------------------------------------

struct StoreFileCase {
    const char* name;
    // Gets a path in an existing folder where no file stands yet, and must leave the finished file
    // there.
    std::function<void(const fs::path& file)> make;
    const char* says;  // in the one "store:" line; null: the file is fine and nothing is said
    // Read only when `says` is set; the test returns before it otherwise.
    bool movedAside;
};

// GoogleTest finds this by argument-dependent lookup and prints the name for a failing case, where
// it would otherwise dump the bytes of the struct.
void PrintTo(const StoreFileCase& c, std::ostream* out) { *out << c.name; }

// SQLite takes a file of zero bytes as a new, empty database, so the first case expects silence.
// The others differ in how far SQLite gets: no valid header, a valid header with pages missing, a
// sound file with the wrong table, and a sound table with wrong rows.
const StoreFileCase kStoreFiles[] = {
    {"Empty", [](const fs::path& file) { test::writeBytes(file, ""); }, nullptr, false},
    {"RandomBytes", [](const fs::path& file) { test::writeBytes(file, randomBytes(10000, 5)); }, "is not a database",
     true},
    {"Truncated",
     [](const fs::path& file) {
         // 2000 rows with values of 200 characters make at least 400,000 bytes, so the file spans
         // many pages and a cut removes real content.
         runSql(file,
                "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;"
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000)"
                " INSERT INTO kv SELECT 'key' || i, 1, printf('%.200c', 'x') FROM n;");
         // The first third still holds the SQLite header, so the file is recognised as a database
         // and fails as corrupt, not as something else.
         const std::string bytes = test::readBytes(file);
         test::writeBytes(file, bytes.substr(0, bytes.size() / 3));
     },
     "is corrupt", true},
    {"OtherSchema", [](const fs::path& file) { runSql(file, "CREATE TABLE kv(id INTEGER PRIMARY KEY, blob BLOB);"); },
     "has a table 'kv' of another layout", true},
    {"WrongValueTypes",
     [](const fs::path& file) {
         // The value column has no declared type, so SQLite stores 'a lot' and 3.5 unconverted.
         // Those two rows are the 2 ignored entries; the 'Rate' row is good and is read back at
         // the end of the test.
         runSql(file,
                "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;"
                "INSERT INTO kv VALUES('Mainscore', 0, 'a lot'), ('level0locked', 1, 3.5),"
                " ('Rate', 0, 12);");
     },
     "ignored 2 entries of unknown type or range", false},
};

class BadStoreFileInTheGame : public ::testing::TestWithParam<StoreFileCase> {};

TEST_P(BadStoreFileInTheGame, OneLineTheFileKeptAndTheRunPlays) {
    const StoreFileCase& c = GetParam();
    test::TempDir dir;
    const fs::path data = dir / "data";
    fs::create_directory(data);
    const fs::path file = data / SqliteStore::kFileName;
    c.make(file);
    // Stops here if `make` failed, since the game would then be judged on a file that is not the
    // one intended.
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    // Must be read before the game starts, because the run may move the file or write to it.
    const std::string original = test::readBytes(file);

    const test::RunResult result =
        test::runColourflight({"run", "--headless", "--level", "2", "--frames", "60", "--data-dir", data.string()},
                              {{"XDG_CONFIG_HOME", (dir / "config").string()}});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("level 2"), std::string::npos) << result.out;
    const std::vector<std::string> lines = linesStartingWith(result, "store:");
    // A null `says` ends the test here. The streamed lines.front() is evaluated only when the
    // check fails, so it is never called on an empty list.
    if (!c.says) {
        EXPECT_TRUE(lines.empty()) << lines.front();
        return;
    }
    // An ASSERT, because the checks below index lines[0].
    ASSERT_EQ(lines.size(), 1u) << result.err;
    EXPECT_NE(lines[0].find(test::quoted(file)), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(c.says), std::string::npos) << lines[0];
    std::vector<fs::path> aside;
    for (const auto& entry : fs::directory_iterator(data))
        if (entry.path().filename().string().starts_with("progress.sqlite.corrupt-")) aside.push_back(entry.path());
    if (c.movedAside) {
        // Exactly one moved file: a second would mean that the same bad file was set aside twice
        // or that its replacement was refused too.
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(test::readBytes(aside[0]), original) << "the moved file must keep its bytes";
        EXPECT_NE(lines[0].find(test::quoted(aside[0])), std::string::npos) << lines[0];
    } else {
        EXPECT_TRUE(aside.empty());
        Log log;
        log.setSink({});
        EXPECT_EQ(SqliteStore(file, log).getInt("Rate"), 12) << "the readable rows are kept";
    }
}

// The case name becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, BadStoreFileInTheGame, ::testing::ValuesIn(kStoreFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the settings file, through the game -----------------------------------------

struct SettingsCase {
    const char* name;
    // A std::string and not a C string, since some cases hold zero bytes. NulBytes passes its
    // length for that reason: 17 characters up to the 5, three zeros and the brace make 21.
    std::string text;
    const char* says;  // in the one "settings" line
};

void PrintTo(const SettingsCase& c, std::ostream* out) { *out << c.name; }

// Near neighbours here reach different checks: 1e999 does not fit a double, while 1e300 does and
// is refused as a waiting time. WrongTypes has three wrong fields but still expects one line,
// about ads.appId. The three megabytes of spaces are valid JSON around a list, so only the
// top-level type is wrong.
const SettingsCase kSettings[] = {
    {"Empty", "", "not valid JSON"},
    {"Truncated", R"({"ads": {"appId": "colourflight-demo-app", "bann)", "not valid JSON"},
    {"RandomBytes", randomBytes(4000, 6), "not valid JSON"},
    {"NulBytes", std::string("{\"chestWaitMs\": 5\0\0\0}", 21), "not valid JSON"},
    {"DeepNesting", nested(100000), "nested deeper than 64 levels"},
    // An object, so the parser alone would take it; every later change of a setting
    // would then copy and print all of it.
    {"DeepNestingInAnUnknownField", R"({"future": )" + nested(3000) + "}", "nested deeper than 64 levels"},
    {"BareNaN", R"({"chestWaitMs": NaN})", "not valid JSON"},
    {"NumberTooLarge", R"({"chestWaitMs": 1e999})", "holds a number too large to read"},
    // The parser names the place only: what it read may be an identifier.
    {"UnclosedIdentifier", R"({"ads": {"appId": "secret-app-id-123)", "not valid JSON at byte"},
    {"HugeWait", R"({"chestWaitMs": 1e300})", "chestWaitMs must be a number"},
    {"NegativeWait", R"({"chestWaitMs": -1})", "chestWaitMs must be a number"},
    {"WrongTypes", R"({"ads": {"appId": 5}, "share": [], "chestWaitMs": "5000"})", "ads.appId must be a text"},
    {"InvalidUtf8", "{\"share\": {\"message\": \"\xff\xfe\"}}", "not valid JSON"},
    {"ThreeMegabytesOfSpace", std::string(3 << 20, ' ') + "[]", "must hold one JSON object"},
};

class BadSettingsFileInTheGame : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(BadSettingsFileInTheGame, OneLineTheFileKeptAndTheDefaults) {
    const SettingsCase& c = GetParam();
    test::TempDir dir;
    // The game is given the "config" folder as XDG_CONFIG_HOME and looks for its settings below it
    // in "colourflight".
    const fs::path file = dir / "config" / "colourflight" / "settings.json";
    fs::create_directories(file.parent_path());
    test::writeBytes(file, c.text);
    const test::RunResult result = test::runColourflight(
        {"run", "--headless", "--level", "2", "--frames", "30", "--data-dir", (dir / "data").string()},
        {{"XDG_CONFIG_HOME", (dir / "config").string()}});
    // The output is cut to 2000 characters so that a failure which echoes a huge file stays
    // readable.
    EXPECT_EQ(result.exitCode, 0) << result.err.substr(0, 2000);
    const std::vector<std::string> lines = linesStartingWith(result, "settings ");
    ASSERT_EQ(lines.size(), 1u) << result.err.substr(0, 2000);
    EXPECT_EQ(lines[0].find("settings " + file.string() + ": "), 0u) << lines[0];
    EXPECT_NE(lines[0].find(c.says), std::string::npos) << lines[0];
    EXPECT_LT(lines[0].size(), 400u) << "one line, not the file";
    // Only the UnclosedIdentifier case contains this text; the check holds trivially for the
    // others.
    EXPECT_EQ(lines[0].find("secret-app-id"), std::string::npos) << "no setting's value in the log";
    EXPECT_EQ(test::readBytes(file), c.text) << "the game never rewrites the settings";
}

INSTANTIATE_TEST_SUITE_P(Cases, BadSettingsFileInTheGame, ::testing::ValuesIn(kSettings),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- level files -------------------------------------------------------------------

std::string shippedLevel(int number) {
    // Numbers are padded to two digits, so 5 gives "level05.json"; 32 bytes hold the name for any
    // int.
    char name[32];
    std::snprintf(name, sizeof name, "level%02d.json", number);
    return test::readBytes(kLevels / name);
}

// The text goes in unquoted and unchecked, so a caller can pass a broken track while the level
// number and name stay valid.
std::string levelWithTrack(const std::string& track) { return R"({"level": 1, "name": "x", "track": )" + track + "}"; }

// Each gap adds 26 bytes after one surface piece, giving count + 1 pieces. A million gaps make
// about 26 MB and meet the size limit; 40,000 make about 1 MB, pass it and meet the limit on
// pieces.
std::string manyGaps(std::size_t count) {
    std::string track = R"([{"kind":"surface","length":20,"colour":"green"})";
    track.reserve(count * 26);
    for (std::size_t i = 0; i < count; ++i) track += R"(,{"kind":"gap","length":1})";
    return levelWithTrack(track + "]");
}

// The name goes to SCOPED_TRACE and not into a test name, so it may contain spaces and commas.
struct LevelCase {
    const char* name;
    std::string text;
    const char* says;
};

TEST(BadLevelFile, OneLineNamingTheFileAndTheFileLeftAsItWas) {
    const std::string five = shippedLevel(5);
    // An unreadable level would turn the two cut cases into copies of the empty one.
    ASSERT_FALSE(five.empty()) << kLevels;
    // Some values sit just past an edge. Negative zero equals zero, so a check for "less than
    // zero" alone would let it through; 1e308 still fits a double and reaches the range check,
    // while 1e999 fails in the parser; 18446744073709551616 is one more than an unsigned 64-bit
    // integer can hold.
    const LevelCase cases[] = {
        {"empty", "", "not valid JSON at line 1, column 1"},
        {"random bytes", randomBytes(5000, 7), "not valid JSON"},
        {"NUL bytes", std::string(64, '\0'), "not valid JSON"},
        {"cut in half", five.substr(0, five.size() / 2), "not valid JSON"},
        {"cut before the last brace", five.substr(0, five.rfind('}')), "not valid JSON"},
        {"deep nesting", nested(400000), "nested deeper than 64 levels"},
        {"deep nesting in a note", R"({"level": 1, "name": "x", "track": [], "note": )" + nested(5000) + "}",
         "nested deeper than 64 levels"},
        {"a million blocks", manyGaps(1000000), "more than a level can be"},
        {"40,000 blocks within the size limit", manyGaps(40000), "a level holds at most 2000 pieces"},
        {"bare NaN", levelWithTrack(R"([{"kind":"surface","length":NaN,"colour":"green"}])"), "not valid JSON"},
        {"negative length", levelWithTrack(R"([{"kind":"surface","length":-20,"colour":"green"}])"),
         "length must be a positive number, got -20"},
        {"negative zero length", levelWithTrack(R"([{"kind":"surface","length":-0.0,"colour":"green"}])"),
         "length must be a positive number"},
        {"length 1e308", levelWithTrack(R"([{"kind":"surface","length":1e308,"colour":"green"}])"), "at most 5000"},
        {"length 1e999", levelWithTrack(R"([{"kind":"surface","length":1e999,"colour":"green"}])"), "number overflow"},
        {"level number 2^64", R"({"level": 18446744073709551616, "name": "x", "track": []})", "level must be"},
        {"track an object", levelWithTrack(R"({"kind":"surface"})"), "track must be a list"},
        {"fields missing", R"({"level": 1})", "missing field \"name\""},
        {"segment missing its length", levelWithTrack(R"([{"kind":"surface","colour":"green"}])"),
         "missing field \"length\""},
        {"invalid UTF-8 in the name", "{\"level\": 1, \"name\": \"\xc3\x28\", \"track\": []}", "not valid JSON"},
        {"a name of 10,000 characters", R"({"level": 1, "name": ")" + std::string(10000, 'n') + R"(", "track": []})",
         "name must be one line of 1 to 60 characters"},
    };
    test::TempDir dir;
    for (const LevelCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case reuses this path, so each write must replace the previous contents
        // completely; the last check in the loop would show leftovers.
        const fs::path file = dir / "level01.json";
        test::writeBytes(file, c.text);
        const game::LevelLoad load = game::loadLevelFile(file);
        EXPECT_FALSE(load.level);
        EXPECT_EQ(load.error.find(file.string() + ": "), 0u) << load.error.substr(0, 300);
        EXPECT_NE(load.error.find(c.says), std::string::npos) << load.error.substr(0, 300);
        EXPECT_EQ(load.error.find('\n'), std::string::npos);
        EXPECT_LT(load.error.size(), 400u) << "one line, not the file";
        EXPECT_EQ(test::readBytes(file), c.text) << "the loader never writes";
    }
}

}  // namespace
}  // namespace cf
