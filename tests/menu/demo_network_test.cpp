// The chest bonus end to end on the simulated phone, with the demo ad network
// itself: the chest is ready, its video plays to the end, the bonus is collected.
#include "engine/device/demo_ads.h"
#include "menu_fixture.h"

namespace cf::game::test {
namespace {

HeadlessOptions phoneWithDemoAds() {
    HeadlessOptions options;
    options.platform = PlatformProfile::AndroidSim;
    options.ads = std::make_unique<DemoAdNetwork>(DemoAdSettings{.loadSeconds = 0.2, .videoSeconds = 1.0});
    return options;
}

struct DemoNetworkMenuTest : MenuTest {
    DemoAdNetwork* demo;
    DemoNetworkMenuTest() : MenuTest(phoneWithDemoAds()), demo(&dynamic_cast<DemoAdNetwork&>(engine().ads())) {
        demo->attach(engine().runtime());
        startAdService(engine().runtime());
    }
};

TEST_F(DemoNetworkMenuTest, ChestVideoWatchedToTheEndPaysTheShownBonusIntoThePoints) {
    store().setInt("Mainscore", 40);
    openMenu();
    ASSERT_TRUE(driver.runUntil([&] { return demo->isRewardedVideoReady(); }, 120)) << "the video never loaded";
    EXPECT_TRUE(demo->bannerShown());

    driver.click("chestbutton");  // a first start: the chest is ready
    ASSERT_EQ(demo->showing(), DemoAdNetwork::Screen::RewardedVideo);
    const std::string shown = driver.get("Rewrdedscore").getComponent<Label>()->text;
    const int bonus = std::stoi(shown);
    EXPECT_GE(bonus, 100);
    EXPECT_LE(bonus, 299);

    ASSERT_TRUE(driver.runUntil([&] { return demo->videoSecondsLeft() == 0.0; }, 120));
    driver.click("btnCloseVideo");  // the video's own close button, drawn over the menu
    EXPECT_EQ(demo->showing(), DemoAdNetwork::Screen::None);
    game.step(1);
    ASSERT_TRUE(driver.get("rewardesdscorepanel").activeSelf()) << "the bonus panel did not open";
    driver.click("btnclosescore");
    EXPECT_EQ(store().getInt("Mainscore"), 40 + bonus);
    EXPECT_EQ(store().getInt("startvalue"), 1);  // collecting restarted the chest
    EXPECT_FALSE(driver.get("rewardesdscorepanel").activeSelf());
}

}  // namespace
}  // namespace cf::game::test
