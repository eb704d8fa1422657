// The whole loop through real input: menu, showroom, level grid, a run with the
// chosen ship and colour, and back to the menu with the new points.
#include "gameplay/followplayer.h"
#include "gameplay/playerscript.h"
#include "menu_fixture.h"

namespace cf::game::test {
namespace {

TEST_F(MenuTest, FromTheMenuIntoARunAndBackWithTheNewPoints) {
    store().setInt("Mainscore", 100);  // ship 2 is open
    openMenu();
    settle();
    openShowroom();
    for (int i = 0; i < 2; ++i) {
        driver.click("btnswiperight");
        afterSlide();
    }
    click("buttonchangecolor");
    for (int i = 0; i < 3; ++i) click("btncolorchangeship2");  // red to green
    EXPECT_EQ(ship(2).getComponent<MeshRenderer>()->sharedMaterial()->name, "SpaceshipGreen");
    click("btnnextship");
    driver.click("level button 1");
    ASSERT_TRUE(driver.runUntil([&] { return sceneName() == "Gameplay"; }, 10));
    const std::weak_ptr<_MENU> firstMenu = session().script.shared();

    game.step(2);
    ASSERT_TRUE(session().objplayer);
    playerscript& ship = *session().objplayer;
    EXPECT_EQ(ship.selectship, 2);
    EXPECT_EQ(session().shipcolor, _MENU::ShipColor::BlueGreen);
    EXPECT_EQ(session().selectlevel, 1);
    EXPECT_EQ(ship.spaceship[2]->getComponent<MeshRenderer>()->sharedMaterial()->name, "SpaceshipGreen");
    EXPECT_EQ(session().gm->leveltext->text, "LEVEL 1");

    // Level 1 opens with its instructions, then the countdown.
    ASSERT_TRUE(driver.runUntil([&] { return shown("panelinstruction"); }, 120));
    driver.click("btnInstructionOk");
    driver.click("btnTutorialStart");
    ASSERT_TRUE(driver.runUntil([this] { return session().countdown == 0.0f; }, 600));
    // 12 whole seconds flown, then a fall: ship factor 2 x level 1 x 12 = 24 points.
    session().scorecounter = 12.5f;
    ship.transform().setPosition({0.0f, -5.0f, 0.0f});
    ASSERT_TRUE(driver.runUntil([&] { return shown("GAME"); }, 10));
    EXPECT_EQ(store().getInt("Mainscore"), 124);

    driver.click("btnMenu");
    ASSERT_TRUE(driver.runUntil([&] { return sceneName() == "Mainmenu" && session().script != firstMenu.lock(); }, 10));
    EXPECT_TRUE(session().isshipmenu);
    EXPECT_EQ(label("totalscoremainpanel"), "Points : 124");
    EXPECT_EQ(label("Totalscoreshipsel"), "Points : 124");
    EXPECT_TRUE(animator().getBool("isStartMenu"));
    EXPECT_FALSE(animator().getBool("isselectionship"));
    EXPECT_TRUE(shown("goShipMenu"));
    EXPECT_FALSE(shown("goShipSelUI"));
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_FALSE(markerShown(2));
    EXPECT_TRUE(markerShown(3));
    EXPECT_EQ(menu().indexShips, 0) << "the showroom starts again from the scene's values";
}

}  // namespace
}  // namespace cf::game::test
