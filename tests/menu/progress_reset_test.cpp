// "Reset progress" through the real scenes: what it clears at once, and that a run
// and the next menu start after it do not bring the old progress back; the padlocks
// over the showroom ships follow the lock states after a restart and after a reset.
#include "gameplay/followplayer.h"
#include "gameplay/playerscript.h"
#include "menu_fixture.h"
#include "platform/run_stats.h"
#include "rewards/sharemanager.h"
#include "scenes/gameplay_scene.h"

namespace cf::game::test {
namespace {

struct ResetTest : MenuTest {
    std::string best(int level) {
        return object("level button " + std::to_string(level)).findChild("best")->getComponent<Label>()->text;
    }
    bool levelMarker(int level, const char* marker) {
        return object("level button " + std::to_string(level)).findChild(marker)->activeSelf();
    }
    void confirmReset() {
        click("btnResetProgress");
        click("btnReset");
    }
    // The keys a first start leaves: both seeded key sets and the chest's start.
    void expectFirstStartStore() {
        for (int i = 0; i < 30; ++i)
            EXPECT_EQ(store().getText(commonfunction::levelKey(i)), i == 0 ? "no" : "yes") << i;
        for (int i = 0; i < 13; ++i) EXPECT_EQ(store().getText(commonfunction::shipKey(i)), i == 0 ? "no" : "yes") << i;
        EXPECT_FALSE(store().hasKey("Mainscore"));
        EXPECT_FALSE(store().hasKey("startvalue"));
        EXPECT_FALSE(store().hasKey("Rate"));
        EXPECT_TRUE(store().hasKey("LastChestOpen"));
        EXPECT_EQ(store().entries().size(), 30u + 13u + 1u);
    }
};

TEST_F(ResetTest, AResetClearsEverythingShownAndARunThenTheMenuKeepItCleared) {
    openMenu();  // seeds every key
    store().setInt("Mainscore", 700);
    store().setInt("startvalue", 1);
    store().setText("level0locked", "clear");
    store().setText("level1locked", "no");
    store().setText("ship1locked", "no");  // shared in an earlier session
    session().rewarded = true;             // and in this one
    engine().runStats().startAttempt(2);
    engine().runStats().reach(2, 40);
    openMenu();
    settle();
    ASSERT_EQ(shipState(3), "no") << "700 points open ships 2 and 3";
    ASSERT_EQ(best(2), "BEST 40%");
    ASSERT_TRUE(levelMarker(1, "Cleared"));

    confirmReset();
    EXPECT_FALSE(shown("resetpanel"));
    expectFirstStartStore();
    EXPECT_EQ(engine().runStats().record(2), LevelRunRecord{});
    EXPECT_FALSE(session().rewarded);
    EXPECT_EQ(label("totalscoremainpanel"), "Points : 0");
    EXPECT_EQ(label("Totalscoreshipsel"), "Points : 0");
    EXPECT_EQ(label("chestTimer"), "Ready");
    EXPECT_EQ(best(2), "");
    EXPECT_FALSE(levelMarker(1, "Cleared"));
    EXPECT_TRUE(levelMarker(1, "Unlocked"));
    EXPECT_TRUE(levelMarker(2, "locked"));
    EXPECT_FALSE(levelMarker(2, "Unlocked"));
    EXPECT_FALSE(markerShown(0));
    for (int ship = 1; ship < 13; ++ship) {
        EXPECT_EQ(shipState(ship), "yes") << ship;
        EXPECT_TRUE(markerShown(ship)) << ship;
    }

    // A run of level 2 (launched as the menu would), lost after 3 whole seconds.
    launchRun(engine().runtime(), {2, 0, 0});
    ASSERT_TRUE(driver.runUntil([&] { return sceneName() == "Gameplay" && session().objplayer; }, 10));
    ASSERT_TRUE(driver.runUntil([this] { return session().countdown == 0.0f; }, 600));
    session().scorecounter = 3.5f;
    session().objplayer->transform().setPosition({0.0f, -5.0f, 0.0f});
    ASSERT_TRUE(driver.runUntil([&] { return shown("GAME"); }, 10));
    const std::int32_t earned = store().getInt("Mainscore");
    EXPECT_GT(earned, 0);
    EXPECT_LT(earned, 100) << "too few to open a ship";

    driver.click("btnMenu");
    ASSERT_TRUE(driver.runUntil([&] { return sceneName() == "Mainmenu" && shown("goShipMenu"); }, 10));
    game.step();
    EXPECT_EQ(store().getText("level0locked"), "no");
    EXPECT_EQ(store().getText("level1locked"), "yes");
    for (int ship = 1; ship < 13; ++ship) {
        EXPECT_EQ(store().getText(commonfunction::shipKey(ship)), "yes") << ship;
        EXPECT_TRUE(markerShown(ship)) << ship;
    }
    EXPECT_EQ(store().getInt("Mainscore"), earned);
    EXPECT_EQ(label("totalscoremainpanel"), "Points : " + std::to_string(earned));
    EXPECT_EQ(engine().runStats().record(2).attempts, 1) << "only the run after the reset";
    EXPECT_EQ(best(1), "");
}

TEST_F(ResetTest, PadlocksFollowTheStoredLockStates) {
    // A restart after a share: ship 1 reads "no" on disk, the share reward is gone.
    openMenu();
    store().setText("ship1locked", "no");
    installGame(engine().runtime());
    openMenu();
    EXPECT_EQ(shipState(1), "no");
    EXPECT_FALSE(markerShown(1));
    EXPECT_TRUE(markerShown(2));
    openShowroom();
    driver.click("btnswiperight");
    afterSlide();
    EXPECT_FALSE(shown("shiplock"));
    EXPECT_TRUE(shown("buttonchangecolor"));

    // Ships opened by points lock again, padlocks and all, when the progress is reset.
    store().setInt("Mainscore", 1000);
    openMenu();
    settle();
    for (int ship = 2; ship <= 4; ++ship) EXPECT_FALSE(markerShown(ship)) << ship;
    EXPECT_TRUE(markerShown(5));
    confirmReset();
    for (int ship = 1; ship < 13; ++ship) EXPECT_TRUE(markerShown(ship)) << ship;
    openMenu();
    for (int ship = 1; ship < 13; ++ship) EXPECT_TRUE(markerShown(ship)) << ship;
}

}  // namespace
}  // namespace cf::game::test
