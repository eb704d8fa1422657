// What every KeyValueStore promises, run on the memory store, on the SQLite store
// while it is open, and on the SQLite store reopened from its file.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "engine/store/memory_store.h"
#include "engine/store/sqlite_store.h"
#include "store/temp_dir.h"

namespace cf {
namespace {

using Step = std::function<void(KeyValueStore&)>;

// One script of writes and the complete contents it must leave. Both tests below run the same
// cases, so a case may only expect what the memory store and the SQLite store share.
struct ContractCase {
    const char* name;
    std::vector<Step> steps;
    std::vector<StoredEntry> expected;  // in the order entries() must give
};

// gtest names the failing case instead of dumping its bytes.
void PrintTo(const ContractCase& c, std::ostream* out) { *out << c.name; }

// No case stores either fallback as a value, so getting one back means that the key is absent or
// holds the other type.
constexpr std::int32_t kIntFallback = 424242;
const std::string kTextFallback = "<fallback>";

// The field of the other type stays blank, and expectHolds compares only the field that matches
// the type.
StoredEntry intEntry(std::string key, std::int32_t value) { return {std::move(key), StoredType::Int, value, {}}; }
StoredEntry textEntry(std::string key, std::string value) {
    return {std::move(key), StoredType::Text, 0, std::move(value)};
}

// The lambda captures key and value by copy, so a step outlives this call and can be run again on
// another store.
Step setInt(std::string key, std::int32_t value) {
    return [=](KeyValueStore& store) { store.setInt(key, value); };
}
Step setText(std::string key, std::string value) {
    return [=](KeyValueStore& store) { store.setText(key, value); };
}
Step deleteKey(std::string key) {
    return [=](KeyValueStore& store) { store.deleteKey(key); };
}
Step deleteAll() {
    return [](KeyValueStore& store) { store.deleteAll(); };
}

// Checks the listing and the single-key reads against each other's expected values. An ASSERT in
// here leaves only this function, so the calling test goes on after a wrong size.
void expectHolds(const KeyValueStore& store, const std::vector<StoredEntry>& expected) {
    const std::vector<StoredEntry> actual = store.entries();
    // Must come before the loop, which indexes actual by positions in expected.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const StoredEntry& want = expected[i];
        SCOPED_TRACE("key '" + want.key + "'");
        EXPECT_EQ(actual[i].key, want.key);
        EXPECT_EQ(actual[i].type, want.type);
        EXPECT_TRUE(store.hasKey(want.key));
        if (want.type == StoredType::Int) {
            EXPECT_EQ(actual[i].intValue, want.intValue);
            EXPECT_EQ(store.getInt(want.key, kIntFallback), want.intValue);
            // Reading a key as the wrong type gives the caller's fallback. There is no conversion:
            // an int 5 does not read as the text "5".
            EXPECT_EQ(store.getText(want.key, kTextFallback), kTextFallback);
        } else {
            EXPECT_EQ(actual[i].textValue, want.textValue);
            EXPECT_EQ(store.getText(want.key, kTextFallback), want.textValue);
            EXPECT_EQ(store.getInt(want.key, kIntFallback), kIntFallback);
        }
    }
    // Runs for every case, even one whose steps wiped the store: an absent key is reported as
    // absent and both getters hand back the fallback.
    EXPECT_FALSE(store.hasKey("never-set"));
    EXPECT_EQ(store.getInt("never-set", kIntFallback), kIntFallback);
    EXPECT_EQ(store.getText("never-set", kTextFallback), kTextFallback);
}

class StoreContract : public ::testing::TestWithParam<ContractCase> {};

TEST_P(StoreContract, MemoryStoreHoldsWhatWasWritten) {
    MemoryStore store;
    for (const Step& step : GetParam().steps) step(store);
    expectHolds(store, GetParam().expected);
    EXPECT_FALSE(store.isPersistent());
}

// Checks the same contents twice, first through the connection that wrote them and then through a
// new one, which can only know them from the file.
TEST_P(StoreContract, SqliteStoreHoldsItAtOnceAndAfterReopening) {
    test::TempDir dir;
    Log log;
    CapturedLog captured(log);
    {
        // The inner scope destroys this store before the file is opened again. No flush is called,
        // so the data must survive a plain close.
        SqliteStore store(dir / "progress.sqlite", log);
        ASSERT_TRUE(store.isPersistent());
        for (const Step& step : GetParam().steps) step(store);
        SCOPED_TRACE("open, before any flush");
        expectHolds(store, GetParam().expected);
    }
    SqliteStore reopened(dir / "progress.sqlite", log);
    SCOPED_TRACE("reopened");
    expectHolds(reopened, GetParam().expected);
    EXPECT_TRUE(reopened.isPersistent());
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(captured.lines().empty()) << captured.lines().front();
}

// Expected entries are listed in byte order of their keys, not in the order written. In
// SortedByBytes, "B" (0x42) comes before "a" (0x61), "a" before the longer "a b", and the key
// starting with 0xc3 last. A key has one type at a time: in SameValueAsOtherType the text "3"
// replaces the int 3 under k, so one entry remains.
const ContractCase kContractCases[] = {
    {"IntAndText",
     {setInt("Mainscore", 5), setText("ShipName", "Falcon")},
     {intEntry("Mainscore", 5), textEntry("ShipName", "Falcon")}},
    {"IntReplacesText", {setText("k", "x"), setInt("k", 7)}, {intEntry("k", 7)}},
    {"TextReplacesInt", {setInt("k", 7), setText("k", "x")}, {textEntry("k", "x")}},
    {"LaterValueWins",
     {setInt("k", 1), setInt("k", 2), setText("t", "a"), setText("t", "b")},
     {intEntry("k", 2), textEntry("t", "b")}},
    {"SameValueAsOtherType",
     {setInt("k", 3), setInt("k", 3), setText("k", "3"), setText("j", ""), setInt("j", 0)},
     {intEntry("j", 0), textEntry("k", "3")}},
    {"DeleteKey", {setInt("a", 1), setText("b", "x"), deleteKey("a"), deleteKey("absent")}, {textEntry("b", "x")}},
    {"DeleteThenRecreate", {setInt("k", 1), deleteKey("k"), setText("k", "back")}, {textEntry("k", "back")}},
    {"DeleteAllThenWrite", {setInt("a", 1), setText("b", "x"), deleteAll(), setInt("c", 3)}, {intEntry("c", 3)}},
    {"SortedByBytes",
     {setInt("b", 1), setInt("B", 2), setInt("a b", 3), setInt("a", 4), setInt("\xc3\xa4", 5)},
     {intEntry("B", 2), intEntry("a", 4), intEntry("a b", 3), intEntry("b", 1), intEntry("\xc3\xa4", 5)}},
    {"Extremes",
     {setInt("min", std::numeric_limits<std::int32_t>::min()), setInt("max", std::numeric_limits<std::int32_t>::max()),
      setText("empty", ""), setText("odd key 'x'\t", "line\nwith\ttab, \xc3\xbcnicode and \\ "),
      setText("long", std::string(100000, 'z'))},
     {textEntry("empty", ""), textEntry("long", std::string(100000, 'z')),
      intEntry("max", std::numeric_limits<std::int32_t>::max()),
      intEntry("min", std::numeric_limits<std::int32_t>::min()),
      textEntry("odd key 'x'\t", "line\nwith\ttab, \xc3\xbcnicode and \\ ")}},
};

// The case name becomes part of the test name, so each must be unique and made of letters and
// digits, as gtest requires.
INSTANTIATE_TEST_SUITE_P(Cases, StoreContract, ::testing::ValuesIn(kContractCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cf
