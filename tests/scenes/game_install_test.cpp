// What the menu would leave behind for a run, and the stand-in menu scene.
#include "platform/kv_store.h"
#include "platform/ui.h"
#include "scene_fixture.h"
#include "state/commonfunction.h"

namespace cf::game::test {
namespace {

// The tests call prepareRun, launchRun and installGame on a fresh engine and read back the
// session, its lock maps and the key-value store. The session lives only until the next
// installGame, which starts its values and maps over, while the store keeps its entries.
// prepareRun joins the two: it seeds an empty store and takes the stored entries into the maps, so
// a reinstalled session sees old progress only after it.
TEST_F(SceneTest, EachShowroomColourGivesItsPair) {
    const struct {
        int colour;
        _MENU::ShipColor pair;
    } cases[] = {
        {0, _MENU::ShipColor::RedOrange}, {1, _MENU::ShipColor::RedOrange},    {2, _MENU::ShipColor::BlueGreen},
        {3, _MENU::ShipColor::BlueGreen}, {4, _MENU::ShipColor::BlackPurpule}, {5, _MENU::ShipColor::BlackPurpule},
    };
    for (const auto& c : cases) {
        // Start from a value no colour gives, so a colour that sets nothing shows.
        session().shipcolor = static_cast<_MENU::ShipColor>(9);
        // The braces give level, ship and colour; 7 and 11 differ from each other and from the
        // colours 0 to 5, so swapped fields would fail a check below.
        prepareRun(session(), {7, 11, c.colour});
        EXPECT_EQ(session().shipcolor, c.pair) << c.colour;
        ASSERT_TRUE(session().script);
        EXPECT_EQ(session().script->indexShips, 11);
        EXPECT_EQ(session().script->indexcolor, c.colour);
        EXPECT_EQ(session().selectlevel, 7);
    }
    EXPECT_FALSE(colourPairOfMaterial("SpaceshipRed"));  // the plain name is not what the menu reads
    // The suffix alone is not enough either: a material that is no ship colour gives no pair.
    EXPECT_FALSE(colourPairOfMaterial("Finish (Instance)"));
}

TEST_F(SceneTest, EveryLaunchHasItsOwnMenuController) {
    prepareRun(session(), {2, 0, 0});
    // Holding the first controller keeps it alive, so the second cannot reuse its address and pass
    // for the same object.
    const std::shared_ptr<_MENU> first = session().script;
    prepareRun(session(), {2, 0, 0});
    EXPECT_NE(session().script, first);
    EXPECT_FALSE(session().script->isCreated()) << "not part of any scene";
}

TEST_F(SceneTest, AFreshStoreIsSeededAndAnExistingOneIsOnlyRead) {
    KeyValueStore& store = engine().store();
    prepareRun(session(), {1, 0, 0});
    EXPECT_EQ(store.getText("level0locked"), "no");
    EXPECT_EQ(store.getText("level29locked"), "yes");
    EXPECT_EQ(store.getText("ship0locked"), "no");
    EXPECT_EQ(store.getText("ship12locked"), "yes");

    // A player's progress: the store wins over the maps of a fresh start.
    store.setText("level0locked", "clear");
    store.setText("level1locked", "no");
    store.deleteKey("level2locked");  // an absent key reads "" and is not written back
    store.setText("ship3locked", "no");
    // Installing again resets the maps, so the values read below must have come through the store.
    installGame(engine().runtime());
    prepareRun(session(), {2, 3, 0});
    EXPECT_EQ(session().common.getGameDictionaryData("level0locked"), "clear");
    EXPECT_EQ(session().common.getGameDictionaryData("level1locked"), "no");
    EXPECT_EQ(session().common.getGameDictionaryData("level2locked"), "");
    EXPECT_FALSE(store.hasKey("level2locked"));
    EXPECT_EQ(session().common.getShipDictionaryData("ship3locked"), "no");
}

TEST_F(SceneTest, TwoEnginesInOneProcessKeepTheirOwnValues) {
    HeadlessGame other;
    CapturedLog otherLog{other.engine().log()};
    installGame(other.engine().runtime());
    // This steps the fixture's engine only; the other one needs its own two frames below to switch
    // its scene in.
    startRun(4, 2, 3);
    launchRun(other.engine().runtime(), {9, 5, 0});
    other.step(2);

    GameSession& mine = session();
    // Qualified because the fixture's own session() hides the free function that takes a runtime.
    GameSession& theirs = game::session(other.engine().runtime());
    EXPECT_EQ(mine.selectlevel, 4);
    EXPECT_EQ(theirs.selectlevel, 9);
    EXPECT_EQ(mine.shipcolor, ShipColor::BlueGreen);
    EXPECT_EQ(theirs.shipcolor, ShipColor::RedOrange);
    ASSERT_TRUE(mine.objplayer && theirs.objplayer);
    EXPECT_NE(mine.objplayer, theirs.objplayer);
    EXPECT_EQ(mine.objplayer->selectship, 2);
    EXPECT_EQ(theirs.objplayer->selectship, 5);
    EXPECT_EQ(mine.adscounter, 1);
    EXPECT_EQ(theirs.adscounter, 1) << "each engine counts its own runs";
    // Both maps start with this level locked, so a shared map would show "no" on the other side.
    mine.common.changeGameDictionary("level8locked", "no");
    EXPECT_EQ(theirs.common.getGameDictionaryData("level8locked"), "yes");
}

TEST_F(SceneTest, InstallingAgainIsAFreshStartOfTheProgram) {
    startRun(3);
    game.step(30);
    EXPECT_TRUE(session().isshipmenu);
    // The change goes through to the store as well, which is why the two differ after the
    // reinstall.
    session().common.changeGameDictionary("level5locked", "no");
    installGame(engine().runtime());
    const GameSession& fresh = session();
    EXPECT_FALSE(fresh.isshipmenu);
    EXPECT_EQ(fresh.selectlevel, 0);
    EXPECT_EQ(fresh.countdown, 3.0f);
    EXPECT_EQ(fresh.adscounter, 0);
    EXPECT_FALSE(fresh.script);
    EXPECT_FALSE(fresh.gm);
    EXPECT_FALSE(fresh.objplayer);
    EXPECT_FLOAT_EQ(fresh.counterfor, 0.1f);
    EXPECT_EQ(fresh.common.getGameDictionaryData("level5locked"), "yes") << "the maps start over";
    EXPECT_EQ(engine().store().getText("level5locked"), "no") << "the store is not touched";
}

TEST_F(SceneTest, MenuStandInLoadsAndRuns) {
    engine().scenes().loadScene(0);
    game.step(60);
    EXPECT_EQ(engine().scenes().activeSceneName(), "Mainmenu");
    // This must stop the test on failure, since the next line dereferences the result.
    ASSERT_NE(scene().find("MENU"), nullptr);
    EXPECT_NE(scene().find("MENU")->getComponent<_MENU>(), nullptr);
    EXPECT_GE(game.renderer().lastFrame().labels, 1);
    // And back into a run from it.
    startRun(4);
    EXPECT_EQ(engine().scenes().activeSceneName(), "Gameplay");
}

}  // namespace
}  // namespace cf::game::test
