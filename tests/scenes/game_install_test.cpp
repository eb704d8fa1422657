// What the menu would leave behind for a run, and the stand-in menu scene.
#include "platform/kv_store.h"
#include "platform/ui.h"
#include "scene_fixture.h"
#include "state/commonfunction.h"

namespace cf::game::test {
namespace {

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
        prepareRun(session(), {7, 11, c.colour});
        EXPECT_EQ(session().shipcolor, c.pair) << c.colour;
        ASSERT_TRUE(session().script);
        EXPECT_EQ(session().script->indexShips, 11);
        EXPECT_EQ(session().script->indexcolor, c.colour);
        EXPECT_EQ(session().selectlevel, 7);
    }
    EXPECT_FALSE(colourPairOfMaterial("SpaceshipRed"));  // the plain name is not what the menu reads
    EXPECT_FALSE(colourPairOfMaterial("Finish (Instance)"));
}

TEST_F(SceneTest, EveryLaunchHasItsOwnMenuController) {
    prepareRun(session(), {2, 0, 0});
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
    resetClassWideValues();
    installGame(engine().runtime());
    prepareRun(session(), {2, 3, 0});
    EXPECT_EQ(commonfunction::getGameDictionaryData("level0locked"), "clear");
    EXPECT_EQ(commonfunction::getGameDictionaryData("level1locked"), "no");
    EXPECT_EQ(commonfunction::getGameDictionaryData("level2locked"), "");
    EXPECT_FALSE(store.hasKey("level2locked"));
    EXPECT_EQ(commonfunction::getShipDictionaryData("ship3locked"), "no");
}

TEST_F(SceneTest, MenuStandInLoadsAndRuns) {
    engine().scenes().loadScene(0);
    game.step(60);
    EXPECT_EQ(engine().scenes().activeSceneName(), "Mainmenu");
    ASSERT_NE(scene().find("MENU"), nullptr);
    EXPECT_NE(scene().find("MENU")->getComponent<_MENU>(), nullptr);
    EXPECT_GE(game.renderer().lastFrame().labels, 1);
    // And back into a run from it.
    startRun(4);
    EXPECT_EQ(engine().scenes().activeSceneName(), "Gameplay");
}

}  // namespace
}  // namespace cf::game::test
