// The menu's first frame: seeding and loading the progress, the points labels, the
// unlock of ships by points and by a share, the two start paths, and the wipes.
#include "menu_fixture.h"
#include "rewards/sharemanager.h"

namespace cf::game::test {
namespace {

// The stored keys count from 0 and the buttons from 1: the key at index 0, the one seeded "no",
// belongs to "level button 1". "no" means not locked.
TEST_F(MenuTest, FreshInstallSeedsBothKeySetsAndShowsZeroPoints) {
    openMenu();
    EXPECT_EQ(label("totalscoremainpanel"), "Points : 0");
    EXPECT_EQ(label("Totalscoreshipsel"), "Points : 0");
    for (int i = 0; i < 30; ++i) EXPECT_EQ(store().getText(commonfunction::levelKey(i)), i == 0 ? "no" : "yes") << i;
    for (int i = 0; i < 13; ++i) EXPECT_EQ(store().getText(commonfunction::shipKey(i)), i == 0 ? "no" : "yes") << i;
    // Level 1 shows open, the others locked, none cleared.
    for (int i = 1; i <= 30; ++i) {
        GameObject& button = object("level button " + std::to_string(i));
        EXPECT_EQ(button.findChild("Unlocked")->activeSelf(), i == 1) << i;
        EXPECT_EQ(button.findChild("locked")->activeSelf(), i != 1) << i;
        EXPECT_FALSE(button.findChild("Cleared")->activeSelf()) << i;
    }
    EXPECT_FALSE(markerShown(0)) << "the first ship is always open";
    EXPECT_EQ(plays("auBgMusic"), 1);
    EXPECT_EQ(session().script.get(), &menu());
    EXPECT_EQ(timeScale(), 1.0f);
}

// A total of four digits is used because a smaller one would look the same with or without a
// thousands separator.
TEST_F(MenuTest, AStoredTotalShowsOnBothLabelsWithoutSeparators) {
    store().setInt("Mainscore", 1250);
    openMenu();
    EXPECT_EQ(label("totalscoremainpanel"), "Points : 1250");
    EXPECT_EQ(label("Totalscoreshipsel"), "Points : 1250");
    EXPECT_EQ(menu().totalscore, 1250);
    driver.click("btnPlay");
    EXPECT_TRUE(log.contains("button play prefab score : 1250"));
}

// The totals sit on both sides of a limit: 99 opens nothing and 100 opens ship 2. With 1999, ships
// 2 to 4 open while 5 to 12 stay locked. Ship 1 is expected locked in all the cases, as points do
// not open it.
TEST_F(MenuTest, PointsUnlockShipsUpToTheFirstThresholdNotReached) {
    const struct {
        int points;
        int lastUnlocked;  // ships 2..lastUnlocked open; 1 for none
    } cases[] = {{99, 1}, {100, 2}, {1999, 4}, {256000, 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.points);
        // Unlocks last, so a ship opened by one case would still be open in the next. Wiping the
        // store is not enough, since the maps held by the session are written back when the menu
        // loads; the game is therefore installed anew too.
        installGame(engine().runtime());
        store().deleteAll();
        store().setInt("Mainscore", c.points);
        openMenu();
        for (int ship = 1; ship < 13; ++ship) {
            const bool open = ship >= 2 && ship <= c.lastUnlocked;
            // The state in the menu, the stored key and the padlock must agree, or a ship could
            // look open and be locked after a restart.
            EXPECT_EQ(shipState(ship), open ? "no" : "yes") << ship;
            EXPECT_EQ(store().getText(commonfunction::shipKey(ship)), open ? "no" : "yes") << ship;
            EXPECT_EQ(markerShown(ship), !open) << ship;
        }
    }
}

// The first half uses a total that opens ships 2 to 12, which shows that ship 1 is held back by
// something other than points.
TEST_F(MenuTest, ShipOneUnlocksOnlyAfterARewardedShare) {
    store().setInt("Mainscore", 256000);
    openMenu();
    EXPECT_EQ(shipState(1), "yes");
    EXPECT_TRUE(markerShown(1));

    session().rewarded = true;
    // With the total at 0, points cannot be what opens ship 1 here; the rewarded flag has to do
    // it.
    store().setInt("Mainscore", 0);
    openMenu();
    EXPECT_EQ(shipState(1), "no");
    EXPECT_EQ(store().getText("ship1locked"), "no");
    EXPECT_FALSE(markerShown(1));
    EXPECT_EQ(shipState(2), "no") << "opened by the earlier 256000 points";
    EXPECT_FALSE(markerShown(2)) << "an open ship wears no padlock";
}

TEST_F(MenuTest, TheReturnPathLeavesTheStartScreenObjectAsTheSceneHasIt) {
    for (const bool afterRun : {false, true}) {
        SCOPED_TRACE(afterRun);
        session().isshipmenu = afterRun;
        loadMenuWithoutFirstFrame();
        // The object is switched off between the load and the first frame, so if it is on
        // afterwards, that frame did it. After a run it must stay off, while the animator flags
        // come out the same on both paths.
        object("goMenuUI").setActive(false);
        game.step();
        EXPECT_EQ(shownSelf("goMenuUI"), !afterRun);
        EXPECT_TRUE(animator().getBool("isStartMenu"));
        EXPECT_FALSE(animator().getBool("isselectionship"));
        EXPECT_FALSE(animator().getBool("islevelselect"));
    }
}

// The wipe empties the store but not the session's maps, and the next menu load writes those maps
// back. The total is not among them, so it stays gone and shows as 0.
TEST_F(MenuTest, AWipeThenAMenuReloadBringsBackTheProgressOfThisRunOfTheProgram) {
    openMenu();  // seeds every key
    store().setInt("Mainscore", 1250);
    store().setText("level0locked", "clear");
    store().setText("level1locked", "clear");
    store().setText("level2locked", "no");
    session().developerMode = true;
    // The first opening filled the maps with the fresh values. This second one takes in the keys
    // set above and lets the 1250 points open ships 2 to 4, so the maps hold that progress before
    // the wipe.
    openMenu();
    driver.keyTap(Key::D);
    EXPECT_TRUE(store().entries().empty());
    EXPECT_EQ(label("totalscoremainpanel"), "Points : 0") << "the label follows the total";
    EXPECT_EQ(session().common.getGameDictionaryData("level1locked"), "clear") << "the maps are as they were";

    openMenu();
    EXPECT_EQ(store().getText("level0locked"), "clear");
    EXPECT_EQ(store().getText("level1locked"), "clear");
    EXPECT_EQ(store().getText("level2locked"), "no");
    EXPECT_EQ(store().getText("level3locked"), "yes");
    EXPECT_EQ(store().getText("ship2locked"), "no") << "unlocked by the 1250 points before the wipe";
    EXPECT_EQ(store().getText("ship4locked"), "no");
    EXPECT_EQ(store().getText("ship5locked"), "yes");
    // Showing a total of 0 must not create the key.
    EXPECT_FALSE(store().hasKey("Mainscore"));
    EXPECT_EQ(label("totalscoremainpanel"), "Points : 0");
    EXPECT_EQ(label("Totalscoreshipsel"), "Points : 0");
}

// Opening the menu seeds "level0locked" in both passes, so a key missing after the tap was removed
// by the wipe and not simply absent from the start.
TEST_F(MenuTest, TheDKeyWipesTheStoreOnlyInDeveloperMode) {
    for (const bool developer : {false, true}) {
        SCOPED_TRACE(developer);
        session().developerMode = developer;
        store().setInt("Mainscore", 7);
        openMenu();
        driver.keyTap(Key::D);
        EXPECT_EQ(store().hasKey("Mainscore"), !developer);
        EXPECT_EQ(store().hasKey("level0locked"), !developer);
    }
}

TEST_F(MenuTest, ResetProgressAsksFirstAndOnlyResetWipes) {
    store().setInt("Mainscore", 1250);
    openMenu();
    settle();
    click("btnResetProgress");
    EXPECT_TRUE(shown("resetpanel"));
    EXPECT_EQ(label("resetpanel body"), "Reset all progress?");
    click("btnResetCancel");
    EXPECT_FALSE(shown("resetpanel"));
    EXPECT_EQ(store().getInt("Mainscore"), 1250);

    // Cancel closed the panel, so it has to be opened again before Reset can be clicked.
    click("btnResetProgress");
    click("btnReset");
    EXPECT_FALSE(shown("resetpanel"));
    EXPECT_FALSE(store().hasKey("Mainscore"));
    EXPECT_EQ(label("totalscoremainpanel"), "Points : 0");
}

// The menu is opened again for each stored text, because the test looks at the value the menu
// holds after loading and not at the store.
TEST_F(MenuTest, AChestTimeThatIsNotANumberReadsAsZero) {
    // A chest collected before: the enable step leaves "LastChestOpen" as stored.
    store().setInt("startvalue", 1);
    for (const auto& c : kStoredChestTimes) {
        SCOPED_TRACE(c.stored);
        store().setText("LastChestOpen", c.stored);
        openMenu();
        EXPECT_EQ(MenuInternals::lastChestOpen(menu()), c.read);
    }
}

TEST_F(MenuTest, PauseTogglesBetweenOneAndZero) {
    openMenu();
    settle();
    click("btnpause");
    EXPECT_EQ(timeScale(), 0.0f);
    EXPECT_TRUE(shown("gopauseMEnu"));
    click("btnResume");
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_FALSE(shown("gopauseMEnu"));
    // Any scale other than exactly 1 counts as paused.
    engine().time().setTimeScale(0.5f);
    // From 0.5 the toggle therefore resumes to 1 instead of stopping at 0.
    menu().pausegame();
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_FALSE(shown("gopauseMEnu"));
}

// The rewards are marked as earned directly, without going through what normally grants them.
TEST_F(MenuTest, EarnedRewardsKeepTheirPanelsShownEveryFrame) {
    openMenu();
    EXPECT_FALSE(session().isTrialLevel);
    MenuInternals::earnTrial(menu());
    MenuInternals::earnBonus(menu());
    game.step();
    EXPECT_TRUE(session().isTrialLevel);
    EXPECT_TRUE(shown("rewardedscenestart"));
    EXPECT_TRUE(shown("rewardesdscorepanel"));
    // Undoing the results by hand and stepping once more tells a refresh in each frame from a
    // one-time action. Hiding a panel or clearing isTrialLevel thus lasts only until the next
    // frame while the reward stays earned.
    object("rewardedscenestart").setActive(false);
    object("rewardesdscorepanel").setActive(false);
    session().isTrialLevel = false;
    game.step();
    EXPECT_TRUE(session().isTrialLevel);
    EXPECT_TRUE(shown("rewardedscenestart"));
    EXPECT_TRUE(shown("rewardesdscorepanel"));
}

TEST_F(MenuTest, TheLeaderboardButtonAsksForTheView) {
    openMenu();
    settle();
    click("btnLeaderboard");
    EXPECT_TRUE(log.contains("Sending request to show leaderboard view."));
    EXPECT_TRUE(log.contains("Leaderboard view dismissed."));
}

}  // namespace
}  // namespace cf::game::test
