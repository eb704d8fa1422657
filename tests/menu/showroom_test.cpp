// The showroom: browsing, colours, drag rotation, the touch flags with their 0.5 s
// window, the swipe rule, the back button and the lock panels.
#include <cmath>

#include "menu_fixture.h"
#include "platform/tweens.h"

namespace cf::game::test {
namespace {

constexpr float kRowY = 400.0f;  // a screen row where the showroom has no widget

Vec3 at(GameObject& object) { return object.transform().position(); }

// Compares axis by axis with a tolerance of 0.001, which leaves room for the rounding of a
// finished slide.
void expectAt(GameObject& object, Vec3 expected) {
    const Vec3 p = at(object);
    EXPECT_NEAR(p.x, expected.x, 1e-3f) << object.name();
    EXPECT_NEAR(p.y, expected.y, 1e-3f) << object.name();
    EXPECT_NEAR(p.z, expected.z, 1e-3f) << object.name();
}

TEST_F(MenuTest, BrowsingStopsAtBothEnds) {
    openMenu();
    openShowroom();
    // Taken after the screen's own slide-in has ended, so what remains is the scenery. An equal
    // count after the click means that no slide was started.
    const std::size_t propTweens = engine().tweens().activeCount();  // the scenery turns forever
    click("btnswipeleft");
    EXPECT_EQ(menu().indexShips, 0);
    EXPECT_EQ(plays("auSwipe"), 0) << "the first ship has no previous one, and no sound";
    EXPECT_EQ(engine().tweens().activeCount(), propTweens) << "no ship slides";

    // Twelve steps take the index from 0 to 12, the last of the 13 ships, with one swipe sound per
    // step.
    for (int i = 1; i <= 12; ++i) {
        driver.click("btnswiperight");
        afterSlide();
    }
    EXPECT_EQ(menu().indexShips, 12);
    EXPECT_EQ(plays("auSwipe"), 12);
    click("btnswiperight");
    afterSlide();
    EXPECT_EQ(menu().indexShips, 12);
    EXPECT_EQ(plays("auSwipe"), 13) << "the last ship still plays the swipe";
    // Ships that were browsed past stay parked 100 units to the left, and the extra click at the
    // end must not push the last one after them.
    for (int i = 0; i < 12; ++i) expectAt(ship(i), {-100.0f, 0.0f, 0.0f});
    expectAt(ship(12), {0.0f, 0.0f, 0.0f});
}

TEST_F(MenuTest, NextFromShipThreeSlidesBothShipsKeepingTheirHeightAndDepth) {
    // Exactly 500 is enough for ship 3, so the mark itself counts as reached. Ship 1 does not open
    // by points and stays locked, but can be browsed past.
    store().setInt("Mainscore", 500);  // ships 2 and 3 open, 4 locked
    openMenu();
    openShowroom();
    for (int i = 0; i < 3; ++i) {
        driver.click("btnswiperight");
        afterSlide();
    }
    EXPECT_FALSE(shown("shiplock"));
    EXPECT_TRUE(shown("buttonchangecolor"));
    // Odd heights and depths make it visible if a slide writes more than x. Ship 3 should go from
    // 0 to -100 and ship 4 from 100 to 0, with y and z as set here.
    ship(3).transform().setPosition({0.0f, -0.25f, 1.0f});
    ship(4).transform().setPosition({100.0f, 0.5f, 2.0f});

    click("btnswiperight");
    afterSlide();
    EXPECT_EQ(menu().indexShips, 4);
    expectAt(ship(3), {-100.0f, -0.25f, 1.0f});
    expectAt(ship(4), {0.0f, 0.5f, 2.0f});
    EXPECT_TRUE(shown("shiplock"));
    EXPECT_FALSE(shown("buttonchangecolor"));

    click("btnswipeleft");
    afterSlide();
    EXPECT_EQ(menu().indexShips, 3);
    expectAt(ship(4), {100.0f, 0.5f, 2.0f});
    expectAt(ship(3), {0.0f, -0.25f, 1.0f});
    EXPECT_FALSE(shown("shiplock"));
    EXPECT_TRUE(shown("buttonchangecolor"));
}

TEST_F(MenuTest, ColourButtonsStopAtTheEndsAndReapplyTheColour) {
    openMenu();
    openShowroom();
    click("buttonchangecolor");
    MeshRenderer& renderer = *ship(0).getComponent<MeshRenderer>();
    // Puts on a colour that does not match index 0. The button at the lower end cannot lower the
    // index, yet has to bring back colour 0, so doing nothing at the end would leave the wrong
    // material.
    renderer.setMaterial(menu().shipcolors[3]);
    const int clicks = plays("auClick");
    click("btncolorchangeship1");
    EXPECT_EQ(menu().indexcolor, 0);
    EXPECT_EQ(renderer.sharedMaterial()->name, "SpaceshipRed");
    const char* const names[] = {"SpaceshipOrange", "SpaceshipBluea",   "SpaceshipGreen",
                                 "SpaceshipBlack",  "SpaceshipRPuprle", "SpaceshipRPuprle"};
    // Five clicks raise the index from 0 to 5; the sixth stays at 5 and applies the last colour
    // again, hence the repeated name.
    for (int i = 0; i < 6; ++i) {
        click("btncolorchangeship2");
        EXPECT_EQ(menu().indexcolor, std::min(i + 1, 5));
        EXPECT_EQ(renderer.sharedMaterial()->name, names[i]);
    }
    // One click at the lower end and six upwards: the button sounds even when the index cannot
    // move.
    EXPECT_EQ(plays("auClick"), clicks + 7);
}

TEST_F(MenuTest, TheColourIndexIsClampedEveryFrame) {
    openMenu();
    // Values outside 0 to 5 are pulled to the nearer end on the next frame, so 7 reads 5 and -3
    // reads 0; those inside are left alone.
    const std::pair<int, int> cases[] = {{7, 5}, {-3, 0}, {5, 5}, {0, 0}, {3, 3}};
    for (auto [set, read] : cases) {
        menu().indexcolor = set;
        game.step();
        EXPECT_EQ(menu().indexcolor, read) << set;
    }
}

TEST_F(MenuTest, BrowsingWaitsHalfASecondAfterPlay) {
    openMenu();
    settle();
    // Pressed through the driver, because the fixture's own click would also run 40 frames and use
    // up the half second under test.
    driver.click("btnPlay");
    EXPECT_FALSE(menu().touch);
    EXPECT_FALSE(menu().touch2);
    const int clicks = plays("auClick");
    game.step(18);  // 0.3 s after the click, with the back button's own frames: 0.33 s
    driver.click("btnbackship");
    EXPECT_TRUE(shown("goShipSelUI")) << "the back button does nothing yet";
    EXPECT_EQ(plays("auClick"), clicks);
    // At 400 units to the left this would count as a swipe to the next ship if browsing were on.
    driver.drag({900.0f, kRowY}, {500.0f, kRowY}, 5);  // ends 0.45 s after the click
    EXPECT_FALSE(menu().touch);
    EXPECT_EQ(menu().indexShips, 0) << "a swipe does nothing yet";
    EXPECT_EQ(plays("auSwipe"), 0);
    // Four more frames bring the time since the click to about 0.52 s, past the delay.
    game.step(4);
    EXPECT_TRUE(menu().touch);
}

TEST_F(MenuTest, BackLeavesColourModeFirstAndThenTheShowroom) {
    openMenu();
    openShowroom();
    Transform& shown0 = ship(0).transform();
    // The rotation of "shipposition" is what the ship is set back to when colour mode is left by
    // the back button.
    const Quat rest = object("shipposition").transform().rotation();

    click("buttonchangecolor");
    EXPECT_FALSE(menu().touch);
    EXPECT_TRUE(menu().touch2);
    EXPECT_TRUE(shown("titlechangecolor"));
    EXPECT_FALSE(shown("titleselectship"));
    EXPECT_FALSE(shown("btnswipeleft"));
    EXPECT_FALSE(shown("btnswiperight"));
    EXPECT_FALSE(shown("buttonchangecolor"));
    EXPECT_TRUE(shown("btncolorchangeship1"));
    EXPECT_TRUE(shown("btncolorchangeship2"));
    // Turns the ship away from its rest pose, so that the reset can be told from a ship that was
    // not touched.
    shown0.rotateWorld({0.0f, 40.0f, 0.0f});

    const int clicks = plays("auClick");
    // Without the settling frames, both flags can be seen off at once: colour mode has ended, and
    // browsing returns after its own delay. The settle further down waits for that.
    driver.click("btnbackship");
    EXPECT_EQ(plays("auClick"), clicks) << "leaving colour mode is silent";
    EXPECT_FALSE(menu().touch2);
    EXPECT_FALSE(menu().touch);
    EXPECT_TRUE(sameRotation(shown0.rotation(), rest));
    EXPECT_TRUE(shown("btnswipeleft"));
    EXPECT_TRUE(shown("btnswiperight"));
    EXPECT_TRUE(shown("titleselectship"));
    EXPECT_FALSE(shown("titlechangecolor"));
    EXPECT_TRUE(shown("buttonchangecolor"));
    EXPECT_FALSE(shown("btncolorchangeship1"));
    EXPECT_FALSE(shown("btncolorchangeship2"));
    EXPECT_TRUE(shown("goShipSelUI"));
    settle();
    EXPECT_TRUE(menu().touch);

    // With colour mode already left, the same button now goes back to the start screen, this time
    // with a click sound.
    click("btnbackship");
    EXPECT_EQ(plays("auClick"), clicks + 1);
    EXPECT_TRUE(shown("goShipMenu"));
    EXPECT_FALSE(shown("goShipSelUI"));
    EXPECT_TRUE(animator().getBool("isStartMenu"));
    EXPECT_FALSE(animator().getBool("isselectionship"));
    EXPECT_FALSE(animator().getBool("rotate1"));
    EXPECT_TRUE(menu().touch) << "browsing stays on";

    // So a swipe on the start screen still moves the showroom's ships.
    driver.drag({900.0f, kRowY}, {600.0f, kRowY}, 5);
    EXPECT_EQ(menu().indexShips, 1);
}

TEST_F(MenuTest, DraggingTurnsTheShownShipAboutTheWorldAxesInColourMode) {
    openMenu();
    openShowroom();
    Transform& shown0 = ship(0).transform();
    const Quat rest = shown0.rotation();
    driver.touchDrag({600.0f, kRowY}, {700.0f, kRowY}, 4);
    EXPECT_TRUE(sameRotation(shown0.rotation(), rest)) << "no rotation while browsing";

    click("buttonchangecolor");
    // 100 units right turns 10 degrees the negative way about y; 50 up turns 5 about x.
    driver.touchDrag({600.0f, kRowY}, {700.0f, kRowY}, 4);
    EXPECT_TRUE(sameRotation(shown0.rotation(), eulerDegreesToQuat({0.0f, -10.0f, 0.0f}) * rest, 1e-3f));
    // The new turn is multiplied on the left of the old ones, which makes it a turn about the
    // world's x axis. About the ship's own axis it would stand on the right, and the earlier 10
    // degrees would tilt it.
    driver.touchDrag({600.0f, kRowY}, {600.0f, kRowY + 50.0f}, 1);
    EXPECT_TRUE(sameRotation(shown0.rotation(),
                             eulerDegreesToQuat({5.0f, 0.0f, 0.0f}) * eulerDegreesToQuat({0.0f, -10.0f, 0.0f}) * rest,
                             1e-3f));

    // To the level grid from colour mode: the ship keeps its pose.
    const Quat dragged = shown0.rotation();
    // Unlike the back button, going on to the level grid does not set the ship back to its rest
    // rotation, though it ends colour mode as well.
    click("btnnextship");
    EXPECT_TRUE(shown("goLevelSelUI"));
    EXPECT_FALSE(shown("goShipSelUI"));
    EXPECT_FALSE(menu().touch2);
    EXPECT_FALSE(menu().touch);
    EXPECT_TRUE(sameRotation(shown0.rotation(), dragged));

    // Coming back from the grid leads to plain browsing, not to the colour mode that was left.
    click("btnbacklevels");
    EXPECT_TRUE(shown("goShipSelUI"));
    EXPECT_TRUE(menu().touch);
    EXPECT_TRUE(shown("btnswipeleft"));
    EXPECT_TRUE(shown("buttonchangecolor"));
    EXPECT_FALSE(shown("btncolorchangeship1"));
    EXPECT_TRUE(animator().getBool("isselectionship"));
    EXPECT_FALSE(animator().getBool("islevelselect"));
}

TEST_F(MenuTest, ASwipeNeedsMoreThan200UnitsAndPlaysTheSwipeTwice) {
    openMenu();
    openShowroom();
    // The rows build on each other, since ship and sound count carry over. 900 to 699 is 201 units
    // and moves on, while 900 to 700 does not. Each accepted swipe adds two sounds, so three of
    // them end at 6.
    const struct {
        float from, to;  // pointer x, window pixels (1 per canvas unit at this size)
        int ship;        // shown after the swipe
        int swipes;      // swipe sounds so far
    } cases[] = {
        {900.0f, 600.0f, 1, 2},                                                  // to the left: next
        {900.0f, 700.0f, 1, 2},                                                  // exactly 200: nothing
        {700.0f, 900.0f, 1, 2}, {900.0f, 699.0f, 2, 4}, {600.0f, 900.0f, 1, 6},  // to the right: previous
        {650.0f, 650.0f, 1, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        driver.drag({c.from, kRowY}, {c.to, kRowY}, 5);
        afterSlide();
        // Both ends are recorded even when the drag is too short to move a ship.
        EXPECT_EQ(menu().x1, c.from);
        EXPECT_EQ(menu().x2, c.to);
        EXPECT_EQ(menu().indexShips, c.ship);
        EXPECT_EQ(plays("auSwipe"), c.swipes);
    }
}

struct WideMenuTest : MenuTest {
    static HeadlessOptions wide() {
        HeadlessOptions options;
        options.screenSize = {2560.0f, 1440.0f};  // two pixels per canvas unit
        return options;
    }
    WideMenuTest() : MenuTest(wide()) {}
};

TEST_F(WideMenuTest, SwipesAreMeasuredInCanvasUnits) {
    openMenu();
    openShowroom();
    // 400 pixels are 200 units here. Measured in pixels this would be well past the limit and
    // change the ship; in units it is exactly at the limit and does not.
    driver.drag({1800.0f, 800.0f}, {1400.0f, 800.0f}, 5);  // 200 units
    EXPECT_EQ(menu().x1, 900.0f);
    EXPECT_EQ(menu().x2, 700.0f);
    EXPECT_EQ(menu().indexShips, 0);
    driver.drag({1800.0f, 800.0f}, {1300.0f, 800.0f}, 5);  // 250 units
    EXPECT_EQ(menu().indexShips, 1);
}

TEST_F(MenuTest, LockedShipsOpenTheirPanel) {
    // Ship 1 opens by sharing and the others by points, so the ship decides the panel, not the
    // button pressed. Browsing goes off except when the badge is pressed on ship 1.
    const struct {
        int ship;
        const char* press;
        const char* panel;
        bool touchAfter;
    } cases[] = {
        {1, "btnnextship", "sharingpanel", false},
        {1, "shiplock", "sharingpanel", true},  // the badge leaves browsing on for ships 0 and 1
        {5, "btnnextship", "rewardforunlockpanel", false},
        {5, "shiplock", "rewardforunlockpanel", false},
        {12, "shiplock", "rewardforunlockpanel", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ship << " " << c.press);
        // A newly loaded menu starts at ship 0, so the number of steps below equals the ship's
        // index.
        openMenu();
        openShowroom();
        for (int i = 0; i < c.ship; ++i) {
            driver.click("btnswiperight");
            afterSlide();
        }
        ASSERT_TRUE(shown("shiplock"));
        click(c.press);
        EXPECT_TRUE(shown(c.panel));
        EXPECT_FALSE(shown("shippp"));
        EXPECT_FALSE(shown("goLevelSelUI"));
        EXPECT_EQ(menu().touch, c.touchAfter);
    }
    // Read after the loop, so the text is the one written for ship 12 in the last row.
    EXPECT_EQ(label("rewardforunlockpanel body"), "Reach 256000 points to unlock this ship.");
}

TEST_F(MenuTest, ClosingALockPanelBringsTheShipBackAndBrowsingAfterItsDelay) {
    const struct {
        int ship;
        const char* close;
        const char* panel;
        float delay;  // s until browsing is on again
        const char* text;
    } cases[] = {
        {1, "btnclosesharepanel", "sharingpanel", 0.5f, "Sharing Colour Flight unlocks this ship."},
        {5, "btncloseforRewardInform", "rewardforunlockpanel", 0.3f, "Reach 2000 points to unlock this ship."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.close);
        openMenu();
        openShowroom();
        for (int i = 0; i < c.ship; ++i) {
            driver.click("btnswiperight");
            afterSlide();
        }
        click("btnnextship");
        EXPECT_EQ(label(std::string(c.panel) + " body"), c.text);
        driver.click(c.close);
        EXPECT_FALSE(shown(c.panel));
        EXPECT_TRUE(shown("shippp"));
        EXPECT_FALSE(shown("buttonchangecolor"));
        EXPECT_FALSE(menu().touch);
        // Read after the click's own frames, so the measured wait comes out slightly short. The
        // tolerance of 0.05 s is three frames, which covers this and still tells 0.3 s from 0.5 s.
        const double closed = now();
        ASSERT_TRUE(driver.runUntil([&] { return menu().touch; }, 60));
        EXPECT_NEAR(now() - closed, c.delay, 0.05);
    }
}

TEST_F(MenuTest, ClosingTheSharePanelOnAShipUnlockedMeanwhileRestartsTheMenu) {
    openMenu();
    openShowroom();
    click("btnswiperight");
    click("btnnextship");
    ASSERT_TRUE(shown("sharingpanel"));
    // Changed while the share panel is open, so the close finds an open ship and loads the menu
    // again instead of showing the showroom.
    session().common.changeShipDictionary("ship1locked", "no");  // as a rewarded share does
    const _MENU* before = &menu();
    driver.click("btnclosesharepanel");
    // One frame for the scene to switch in and one for the new menu's first frame.
    game.step(2);
    EXPECT_EQ(sceneName(), "Mainmenu");
    EXPECT_NE(&menu(), before);
    // The session's pointer has to follow to the new menu, because the old one went with its
    // scene.
    EXPECT_EQ(session().script.get(), &menu());
    EXPECT_EQ(shipState(1), "no");
}

TEST_F(MenuTest, TheColourButtonOnALockedShipOpensTheSharePanel) {
    openMenu();
    openShowroom();
    // Ship 4 opens by points, yet the colour button leads to the share panel; the panels opened by
    // the next button and the badge do depend on the ship.
    for (int i = 0; i < 4; ++i) {
        driver.click("btnswiperight");
        afterSlide();
    }
    menu().btnshipcolorchange();  // the button itself is hidden for a locked ship
    game.step();
    EXPECT_TRUE(shown("sharingpanel"));
    EXPECT_FALSE(shown("shippp"));
    EXPECT_FALSE(menu().touch);
    EXPECT_FALSE(menu().touch2);
    EXPECT_FALSE(shown("btnswipeleft"));
    EXPECT_FALSE(shown("btnswiperight"));
}

TEST_F(MenuTest, AShipOfNoKnownStateHidesTheSwipeButtonsAndNothingElse) {
    openMenu();
    openShowroom();
    // A state that is neither "yes" nor "no" takes neither the open nor the locked path of the two
    // methods. The swipe buttons vanish all the same, as they do for open and locked ships, so
    // hiding them does not depend on the state.
    session().common.changeShipDictionary("ship0locked", "");
    menu().btnshipcolorchange();
    menu().btnnextselectionship();
    game.step();
    EXPECT_FALSE(shown("btnswipeleft"));
    EXPECT_FALSE(shown("btnswiperight"));
    EXPECT_TRUE(menu().touch);
    EXPECT_FALSE(menu().touch2);
    EXPECT_TRUE(shown("goShipSelUI"));
    EXPECT_TRUE(shown("shippp"));
    EXPECT_FALSE(shown("sharingpanel"));
    EXPECT_FALSE(shown("titlechangecolor"));
}

TEST_F(MenuTest, TheScreenThatBecomesCurrentSlidesInFromTheRight) {
    openMenu();
    settle();
    const struct {
        const char* press;
        const char* screen;
    } steps[] = {{"btnPlay", "goShipSelUI"}, {"btnnextship", "goLevelSelUI"}, {"btnbacklevels", "goShipSelUI"}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.press);
        // The bare click leaves the slide of 0.25 s unfinished, so the position can be caught on
        // its way. Sixteen further frames carry it past the end, where it has to rest at exactly
        // zero.
        driver.click(s.press);
        const RectTransform& rect = *object(s.screen).getComponent<RectTransform>();
        EXPECT_GT(rect.anchoredPosition.x, 0.0f) << "still on its way in";
        game.step(16);  // 0.27 s
        EXPECT_EQ(rect.anchoredPosition, Vec2(0.0f, 0.0f));
        // Also waits out the half second before browsing is on again, so that the next button is
        // not pressed too early.
        settle();
    }
}

}  // namespace
}  // namespace cf::game::test
