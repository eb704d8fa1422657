// The level grid: markers by lock state, the click on an open or a locked level,
// the colour pair taken from the shown ship, the loading sequence and the pages.
#include <cmath>
#include <memory>

#include "menu/Menuscript.h"
#include "menu_fixture.h"
#include "platform/ui.h"
#include "scenes/run_worlds.h"

namespace cf::game::test {
namespace {

TEST_F(MenuTest, EachLevelShowsTheMarkerOfItsState) {
    openMenu();  // seeds every key
    store().setText("level0locked", "no");
    store().setText("level1locked", "yes");
    store().setText("level2locked", "clear");
    store().setText("level3locked", "maybe");
    loadMenuWithoutFirstFrame();
    // Every marker shown before the grid is laid out, so "unchanged" shows.
    for (int i = 1; i <= 4; ++i)
        for (const char* marker : {"locked", "Unlocked", "Cleared"})
            object("level button " + std::to_string(i)).findChild(marker)->setActive(true);
    game.step();
    const struct {
        int number;
        bool locked, unlocked, cleared;
    } cases[] = {
        {1, false, true, true},   // "no": Cleared is left as it was
        {2, true, false, true},   // "yes": likewise
        {3, false, false, true},  // "clear"
        {4, true, true, true},    // a state the game does not know changes nothing
    };
    for (const auto& c : cases) {
        GameObject& button = object("level button " + std::to_string(c.number));
        EXPECT_EQ(button.findChild("locked")->activeSelf(), c.locked) << c.number;
        EXPECT_EQ(button.findChild("Unlocked")->activeSelf(), c.unlocked) << c.number;
        EXPECT_EQ(button.findChild("Cleared")->activeSelf(), c.cleared) << c.number;
    }
}

TEST_F(MenuTest, ClickingAnOpenLevelLaunchesItBehindTheLoadingScreen) {
    openMenu();
    openShowroom();
    click("btnnextship");
    ASSERT_TRUE(shown("goLevelSelUI"));
    auto slider = object("slider").getComponentShared<Slider>();
    session().shipcolor = static_cast<_MENU::ShipColor>(9);  // no pair gives this
    driver.click("level button 1");
    // The launch frame: the load is under way and held; the bar shows its progress.
    EXPECT_EQ(session().shipcolor, _MENU::ShipColor::RedOrange);
    EXPECT_EQ(session().selectlevel, 1);
    EXPECT_TRUE(shown("loadingscreen"));
    EXPECT_EQ(slider->value(), 0.0f);
    EXPECT_EQ(sceneName(), "Mainmenu");
    // The loader reports 0.9 once the scene is built: the bar fills and the run activates.
    game.step();
    EXPECT_EQ(slider->value(), 1.0f);
    EXPECT_EQ(sceneName(), "Gameplay");
    EXPECT_EQ(session().selectedlevelnumber, 1);
}

TEST_F(MenuTest, TheLoadingBarAllowsActivationOnlyAtExactlyPointNine) {
    const struct {
        float progress;
        float bar;
        bool allow;
    } cases[] = {
        {0.0f, 0.0f, false}, {0.89f, 0.89f, false},
        {0.9f, 1.0f, true},  {std::nextafter(0.9f, 1.0f), std::nextafter(0.9f, 1.0f), false},
        {1.0f, 1.0f, false},
    };
    for (const auto& c : cases) {
        const _MENU::LoadingBar bar = _MENU::loadingBar(c.progress);
        EXPECT_EQ(bar.value, c.bar) << c.progress;
        EXPECT_EQ(bar.allowActivation, c.allow) << c.progress;
    }
}

TEST_F(MenuTest, TheShownShipsMaterialChoosesThePair) {
    using Pair = _MENU::ShipColor;
    const Pair noPair = static_cast<Pair>(9);
    const struct {
        int colour;  // index into shipcolors; -1 a material of no pair
        Pair pair;
    } cases[] = {
        {0, Pair::RedOrange},    {1, Pair::RedOrange},    {2, Pair::BlueGreen}, {3, Pair::BlueGreen},
        {4, Pair::BlackPurpule}, {5, Pair::BlackPurpule}, {-1, noPair},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.colour);
        openMenu();
        MeshRenderer& renderer = *ship(0).getComponent<MeshRenderer>();
        renderer.setMaterial(c.colour >= 0 ? menu().shipcolors[static_cast<std::size_t>(c.colour)]
                                           : std::make_shared<Material>(Material{"Padlock"}));
        session().shipcolor = noPair;
        session().selectlevel = 0;
        menu().levelclick(0);  // level 1 is open on a fresh store
        EXPECT_EQ(session().shipcolor, c.pair);
        EXPECT_EQ(session().selectlevel, 1) << "set whether or not anything launches";
        EXPECT_EQ(shown("loadingscreen"), c.pair != noPair);
    }
}

TEST_F(MenuTest, AClickOnALockedLevelOffersTheVideoAndLaunchesNothing) {
    openMenu();
    openShowroom();
    click("btnnextship");
    session().shipcolor = _MENU::ShipColor::BlackPurpule;
    click("level button 6");
    EXPECT_EQ(session().selectlevel, 6);
    EXPECT_EQ(menu().isclosedwithreward, 2);
    EXPECT_TRUE(shown("rewardpanel"));
    EXPECT_FALSE(shown("loadingscreen"));
    EXPECT_EQ(session().shipcolor, _MENU::ShipColor::BlackPurpule);
    EXPECT_EQ(ship(0).getComponent<MeshRenderer>()->sharedMaterial()->name, "SpaceshipRed")
        << "the ship's material is not read";
    EXPECT_EQ(sceneName(), "Mainmenu");
    click("btnclosereward");
    EXPECT_FALSE(shown("rewardpanel"));
    EXPECT_EQ(menu().isclosedwithreward, 2);
}

TEST_F(MenuTest, ThePageButtonsSlideTheLevelPages) {
    openMenu();
    openShowroom();
    click("btnnextship");
    auto& first = *object("levelpage 1").getComponent<RectTransform>();
    auto& second = *object("levelpage 2").getComponent<RectTransform>();
    EXPECT_EQ(second.anchoredPosition, Vec2(1200.0f, 0.0f));
    EXPECT_TRUE(shown("btnnextpage"));
    EXPECT_FALSE(shown("btnprevpage"));

    click("btnnextpage");
    EXPECT_EQ(first.anchoredPosition, Vec2(-1200.0f, 0.0f));
    EXPECT_EQ(second.anchoredPosition, Vec2(0.0f, 0.0f));
    EXPECT_FALSE(shown("btnnextpage"));
    EXPECT_TRUE(shown("btnprevpage"));
    EXPECT_EQ(object("LevelPages").getComponent<Menuscript>()->cntnumber, 1);

    // A level of the second page can now be reached.
    click("level button 20");
    EXPECT_EQ(session().selectlevel, 20);
    click("btnclosereward");

    click("btnprevpage");
    EXPECT_EQ(first.anchoredPosition, Vec2(0.0f, 0.0f));
    EXPECT_EQ(second.anchoredPosition, Vec2(1200.0f, 0.0f));
    EXPECT_TRUE(shown("btnnextpage"));
    EXPECT_FALSE(shown("btnprevpage"));
}

// Each page names the worlds its levels fly through, over its tiles, and slides with them.
TEST_F(MenuTest, EachLevelPageNamesItsWorlds) {
    openMenu();
    openShowroom();
    click("btnnextship");
    const struct {
        const char* page;
        const char* caption;
    } pages[] = {
        {"levelpage 1", "AZURE DRIFT 1-10  \u00b7  EMBER REACH 11-15"},
        {"levelpage 2", "EMBER REACH 16-20  \u00b7  JADE ABYSS 21-30"},
    };
    for (const auto& p : pages) {
        GameObject* caption = object(p.page).findChild(std::string(p.page) + " worlds");
        ASSERT_NE(caption, nullptr) << p.page;
        EXPECT_EQ(caption->getComponent<Label>()->text, p.caption);
        EXPECT_TRUE(caption->activeInHierarchy());
    }
}

// The caption of any run of levels: the worlds in order, each with the levels of it.
TEST(WorldsCaption, NamesEachWorldWithItsLevels) {
    const struct {
        int first, last;
        const char* caption;
    } cases[] = {
        {1, 10, "AZURE DRIFT 1-10"},
        {7, 7, "AZURE DRIFT 7"},
        {10, 11, "AZURE DRIFT 10  \u00b7  EMBER REACH 11"},
        {1, 30, "AZURE DRIFT 1-10  \u00b7  EMBER REACH 11-20  \u00b7  JADE ABYSS 21-30"},
    };
    for (const auto& c : cases) EXPECT_EQ(look::worldsCaption(c.first, c.last), c.caption) << c.first << "-" << c.last;
}

TEST_F(MenuTest, APagedListButtonLoadsTheRunAtOnce) {
    openMenu();
    session().selectlevel = 4;  // what the menu last recorded; the button's own number is not handed on
    object("LevelPages").getComponent<Menuscript>()->btnck(17);
    EXPECT_EQ(sceneName(), "Mainmenu");
    game.step();
    EXPECT_EQ(sceneName(), "Gameplay");
    EXPECT_EQ(session().selectedlevelnumber, 4);
}

}  // namespace
}  // namespace cf::game::test
