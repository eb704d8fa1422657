// The lock maps of levels and ships and their write-through to the store.
#include "run_fixture.h"

namespace cf::game::test {
namespace {

// Checks how the level and ship lock maps and the key-value store feed each other. The helper
// replays the loading order these tests depend on: each group is seeded from its map only if its
// first key is absent, then read back into the map. The maps outlive a store wipe and start afresh
// only with installGame, so the result of a seeding depends on what the process did before it.
struct ProgressTest : RunTest {
    void menuFirstFrameLoads() {
        // Only the first key is probed, so a store that holds level0locked skips seeding even if
        // other level keys are absent.
        if (!store().hasKey("level0locked")) session().common.savePlayerData();
        session().common.getPlayerData();
        if (!store().hasKey("ship0locked")) session().common.saveShipData();
        session().common.getShipData();
    }
};

TEST_F(ProgressTest, EmptyStoreIsSeededWithOnlyTheFirstLevelAndShipOpen) {
    menuFirstFrameLoads();
    for (int i = 0; i < 30; ++i) EXPECT_EQ(store().getText(commonfunction::levelKey(i)), i == 0 ? "no" : "yes") << i;
    for (int i = 0; i < 13; ++i) EXPECT_EQ(store().getText(commonfunction::shipKey(i)), i == 0 ? "no" : "yes") << i;
    // 30 level keys plus 13 ship keys make 43, so seeding adds no other entry.
    EXPECT_EQ(store().entries().size(), 43u);
}

TEST_F(ProgressTest, AKeyMissingFromASeededStoreReadsEmptyAndIsNotSeeded) {
    store().setText("level0locked", "clear");
    store().setText("level1locked", "no");
    menuFirstFrameLoads();
    EXPECT_EQ(session().common.getGameDictionaryData("level0locked"), "clear");
    EXPECT_EQ(session().common.getGameDictionaryData("level7locked"), "");
    EXPECT_FALSE(store().hasKey("level7locked"));
}

TEST_F(ProgressTest, SeedingWritesOnlyTheMissingKeysWithTheMapsCurrentValues) {
    session().common.gameDictionary["level4locked"] = "clear";  // progress of this process
    store().setText("level2locked", "no");
    // Called directly, without the first-key probe, so the filling of gaps in a partly written
    // store is what gets tested.
    session().common.savePlayerData();
    EXPECT_EQ(store().getText("level2locked"), "no");  // left as stored
    EXPECT_EQ(store().getText("level3locked"), "yes");
    EXPECT_EQ(store().getText("level4locked"), "clear");  // from the map
}

TEST_F(ProgressTest, ChangesReachTheStoreAtOnceAndNewShipKeysAreAdded) {
    menuFirstFrameLoads();
    session().common.changeGameDictionary("level3locked", "clear");
    EXPECT_EQ(session().common.getGameDictionaryData("level3locked"), "clear");
    EXPECT_EQ(store().getText("level3locked"), "clear");  // no flush needed to read it
    session().common.changeShipDictionary("ship99locked", "no");
    EXPECT_EQ(session().common.getShipDictionaryData("ship99locked"), "no");
}

TEST_F(ProgressTest, WipingTheStoreMidProcessKeepsTheMapsForTheNextSeeding) {
    menuFirstFrameLoads();
    session().common.changeGameDictionary("level5locked", "no");
    store().deleteAll();
    // Both probes fail on the emptied store, so the save writes the maps as they stand, including
    // level 5's "no".
    menuFirstFrameLoads();
    EXPECT_EQ(store().getText("level5locked"), "no");
    installGame(engine().runtime());  // a restart of the program after the wipe starts over
    store().deleteAll();
    menuFirstFrameLoads();
    EXPECT_EQ(store().getText("level5locked"), "yes");
}

}  // namespace
}  // namespace cf::game::test
