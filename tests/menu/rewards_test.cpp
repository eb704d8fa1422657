// Rewarded videos in the menu: the listener kept while the menu is enabled (on the
// phone only), its decisions on each close, the chest bonus, the trial of a locked
// level through to a run that saves nothing, and one payout per video.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "gameplay/playerscript.h"
#include "menu_fixture.h"
#include "support/scripted_ads.h"

namespace cf::game::test {
namespace {

using cf::test::ScriptedAds;

// Counted before and after a step, so that loads made while the menu opened do not enter the
// result.
const std::string kLoadVideo = "loadRewardedVideo colourflight-demo-rewarded";

// Hands the scripted ads out twice: ownership goes into the options, and a plain pointer goes to
// the caller through the reference. The pointer has to be taken before the move, which leaves the
// local one empty. It owns nothing, so it must not be used once the game has let go of its ads.
HeadlessOptions deviceWith(ScriptedAds*& ads, PlatformProfile platform) {
    HeadlessOptions options;
    options.platform = platform;
    auto scripted = std::make_unique<ScriptedAds>();
    ads = scripted.get();
    options.ads = std::move(scripted);
    return options;
}

struct AdMenuTest : MenuTest {
    // The by-value holder serves as a scratch variable: deviceWith fills it while the base class
    // is being built, and the member initialiser reads it afterwards. This relies on bases being
    // initialised before members; the nullptr default is overwritten before anything reads it.
    explicit AdMenuTest(PlatformProfile platform, ScriptedAds* holder = nullptr)
        : MenuTest(deviceWith(holder, platform)), ads(holder) {}
    ScriptedAds* ads;
    // A member, so the setting is in place before a test body opens the menu, which takes over the
    // wait as it loads. 5000 ms is what the "0h00m05s" labels below come from.
    ChestWaitSetting shortWait{5000.0f};  // a chest that reopens within a test

    // The reward has to be raised before the close, because the menu decides what to pay when the
    // video closes. "1" and "defaultVideo" are the messages it accepts for these two events; the
    // frame afterwards runs before the caller looks at the panels.
    void watchToTheReward() {
        ads->raiseRewarded("onRewarded", "1");
        ads->raiseRewarded("onAdClosed", "defaultVideo");
        game.step();
    }
    // Raises the close and nothing else. A reward raised by the caller just before still counts,
    // which is how the table of closes below builds its rewarded rows.
    void closeWithoutReward() {
        ads->raiseRewarded("onAdClosed", "defaultVideo");
        game.step();
    }
    void toLevelGrid() {
        openShowroom();
        click("btnnextship");
    }
    // Joins the key, number and text of every stored entry, so an added key or a change to either
    // value gives a different string. An entry "Mainscore" holding 40 and no text becomes
    // "Mainscore=40;".
    std::string storeDump() {
        std::string dump;
        for (const auto& e : store().entries()) dump += e.key + "=" + std::to_string(e.intValue) + e.textValue + ";";
        return dump;
    }
    // rfind with position 0 can match at the very start of the line and nowhere else, which makes
    // it a prefix test.
    int linesStarting(const std::string& prefix) const {
        return static_cast<int>(std::count_if(log.lines().begin(), log.lines().end(),
                                              [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
    }
};

struct PhoneMenuTest : AdMenuTest {
    PhoneMenuTest() : AdMenuTest(PlatformProfile::AndroidSim) {}
};
struct DesktopMenuTest : AdMenuTest {
    DesktopMenuTest() : AdMenuTest(PlatformProfile::Desktop) {}
};

// The menu scene's chest waits ten minutes on either profile; the settings' wait,
// when there is one, is used in its place.
void expectTheMenusChestWait(AdMenuTest& t) {
    {
        // Replaces the fixture's 5000 ms with no setting until the inner block ends; the
        // destructor then puts the 5000 back before the 1500 below is set.
        const ChestWaitSetting none(std::nullopt);
        t.openMenu();
        EXPECT_EQ(t.menu().msToWait, 600'000.0f);
        t.menu().ChestClick();
        t.game.step();
        // A frame after the click 599.98 s are left, which the countdown writes so.
        EXPECT_EQ(t.label("chestTimer"), "0h09m60s");
    }
    const ChestWaitSetting set(1500.0f);
    t.openMenu();  // the menu loaded again reads the setting again
    EXPECT_EQ(t.menu().msToWait, 1500.0f);
    t.game.step();
    // Loading the menu again does not restart the countdown, since the start is read back from the
    // store. Four frames after the click about 1.43 s of the 1.5 s are left, written as 1.
    EXPECT_EQ(t.label("chestTimer"), "0h00m01s");  // the same collection, a few frames on
}

TEST_F(PhoneMenuTest, TheChestWaitsTenMinutesUnlessTheSettingsSayOtherwise) { expectTheMenusChestWait(*this); }
TEST_F(DesktopMenuTest, TheChestWaitsTenMinutesUnlessTheSettingsSayOtherwise) { expectTheMenusChestWait(*this); }

TEST_F(PhoneMenuTest, TheMenuListensOnlyWhileItIsEnabled) {
    openMenu();
    ASSERT_EQ(ads->rewarded.size(), 1u);
    EXPECT_EQ(ads->rewarded[0].first, (AdListenerKey{&menu(), "onRewardedVideoEvent"}));
    // Kept for its address alone: the reload destroys this menu, so the pointer may be compared
    // but not followed.
    const _MENU* first = &menu();
    openMenu();  // a reload: the old menu leaves, the new one listens
    ASSERT_EQ(ads->rewarded.size(), 1u);
    EXPECT_NE(ads->rewarded[0].first.target, first);
    EXPECT_EQ(ads->rewarded[0].first.target, &menu());
    // Disabling the object is enough to drop the listener; the menu need not be destroyed for it.
    object("MENU").setActive(false);
    EXPECT_TRUE(ads->rewarded.empty());
}

TEST_F(DesktopMenuTest, OffThePhoneTheChestPaysItsBonusWithoutAVideo) {
    store().setInt("Mainscore", 40);
    openMenu();
    EXPECT_TRUE(ads->rewarded.empty()) << "no listener off the phone";
    ASSERT_EQ(label("chestTimer"), "Ready");
    driver.click("chestbutton");
    // Read before the panel is closed, as this is the amount the close button adds. With 40 points
    // stored, the total ends between 140 and 339.
    const int drawn = menu().randomreward;
    EXPECT_GE(drawn, 100);
    EXPECT_LE(drawn, 299);
    EXPECT_TRUE(shown("rewardesdscorepanel"));
    EXPECT_EQ(label("Rewrdedscore"), std::to_string(drawn));
    driver.click("btnclosescore");
    EXPECT_EQ(store().getInt("Mainscore"), 40 + drawn);
    EXPECT_FALSE(shown("rewardesdscorepanel"));
    EXPECT_EQ(label("totalscoremainpanel"), "Points : " + std::to_string(40 + drawn));
    EXPECT_EQ(store().getInt("startvalue"), 1);
    game.step();
    EXPECT_EQ(label("chestTimer"), "0h00m05s") << "the same wait as after a video";
    EXPECT_FALSE(object("chestbutton").getComponent<Button>()->interactable);
    EXPECT_TRUE(ads->calls.empty()) << "nothing asked of an ad network";
}

TEST_F(DesktopMenuTest, OffThePhoneTheOffersButtonsStartTheTrialAtOnce) {
    for (const char* button : {"btnWatchVideo", "btnWatchVideoClose"}) {
        SCOPED_TRACE(button);
        // The round before left its trial flag and its stored keys behind. Fresh class-wide values
        // and an empty store make level 3 locked again, so the second button starts from the same
        // state as the first.
        installGame(engine().runtime());
        store().deleteAll();
        openMenu();
        toLevelGrid();
        click("level button 3");  // locked on a fresh start
        ASSERT_TRUE(shown("rewardpanel"));
        driver.click(button);
        EXPECT_FALSE(shown("rewardpanel"));
        EXPECT_FALSE(shown("rewardedscenestart")) << "no second panel to press through";
        EXPECT_TRUE(shown("loadingscreen"));
        EXPECT_TRUE(session().isTrialLevel);
        // The scene's name alone is not enough: the ship is moved below, so the wait also asks for
        // the player to be registered in the session.
        ASSERT_TRUE(driver.runUntil([&] { return sceneName() == "Gameplay" && session().objplayer; }, 20));
        EXPECT_EQ(session().selectedlevelnumber, 3);
        EXPECT_TRUE(log.contains("1(in start)_MENU.isTrialLevel === True"));
        // Taken once the run is under way, so that the comparison covers the loss and the two
        // seconds after it, not the opening of the menu.
        const std::string before = storeDump();
        session().objplayer->transform().setPosition({0.0f, -5.0f, 0.0f});
        ASSERT_TRUE(driver.runUntil([&] { return shown("trialthankyoupanel"); }, 400));
        game.step(120);
        EXPECT_EQ(storeDump(), before) << "a trial saves nothing";
        EXPECT_TRUE(ads->calls.empty());
    }
}

TEST_F(PhoneMenuTest, TheBonusShowsOnBothLabelsAndOpensTheShipsItReachesAtOnce) {
    store().setInt("Mainscore", 40);
    openMenu();
    ads->rewardedReady = true;
    driver.click("chestbutton");
    watchToTheReward();
    driver.click("btnclosescore");
    const int total = 40 + menu().randomreward;  // 140 to 339: past ship 2's 100, short of ship 3's 500
    game.step();
    EXPECT_EQ(label("totalscoremainpanel"), "Points : " + std::to_string(total));
    EXPECT_EQ(label("Totalscoreshipsel"), "Points : " + std::to_string(total));
    EXPECT_EQ(shipState(2), "no");
    EXPECT_EQ(store().getText("ship2locked"), "no");
    EXPECT_FALSE(markerShown(2));
    EXPECT_EQ(shipState(3), "yes");
    EXPECT_TRUE(markerShown(3));

    openShowroom();
    EXPECT_EQ(label("Totalscoreshipsel"), "Points : " + std::to_string(total));
    // Two steps lead from ship 0 past the still locked ship 1 to ship 2; browsing does not stop at
    // locked ships.
    for (int i = 0; i < 2; ++i) {
        driver.click("btnswiperight");
        afterSlide();
    }
    EXPECT_FALSE(shown("shiplock"));
    EXPECT_TRUE(shown("buttonchangecolor"));
    click("btnnextship");
    EXPECT_FALSE(shown("rewardforunlockpanel"));
    EXPECT_TRUE(shown("goLevelSelUI")) << "ship 2 flies at once";
}

TEST_F(PhoneMenuTest, EachCloseDecidesByTheRewardAndThePurpose) {
    // Purpose 1 stands for the chest bonus and 2 for the trial. A rewarded close with either shows
    // its panel, but the bonus alone also loads the next video. Rewarded with another purpose,
    // nothing happens and the purpose stays. An unrewarded close sets the purpose to 0 and loads a
    // new video, whatever the purpose was.
    const struct {
        bool rewarded;
        int purpose;
        bool bonusShown, trialShown;
        int purposeAfter, reloads;
    } rows[] = {
        {true, 2, false, true, 2, 0},   {true, 1, true, false, 1, 1},   {true, 0, false, false, 0, 0},
        {true, 7, false, false, 7, 0},  {false, 0, false, false, 0, 1}, {false, 1, false, false, 0, 1},
        {false, 2, false, false, 0, 1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "rewarded " << r.rewarded << ", purpose " << r.purpose);
        openMenu();
        session().isTrialLevel = false;  // the last menu's earned trial set it until its very last frame
        menu().isclosedwithreward = r.purpose;
        // Read after the menu has opened, so that the difference counts the loads caused by this
        // close.
        const int loadsBefore = ads->count(kLoadVideo);
        if (r.rewarded) ads->raiseRewarded("onRewarded", "1");
        closeWithoutReward();
        game.step();
        EXPECT_EQ(shown("rewardesdscorepanel"), r.bonusShown);
        EXPECT_EQ(shown("rewardedscenestart"), r.trialShown);
        EXPECT_EQ(session().isTrialLevel, r.trialShown);
        EXPECT_EQ(menu().isclosedwithreward, r.purposeAfter);
        EXPECT_EQ(ads->count(kLoadVideo) - loadsBefore, r.reloads);
    }
}

TEST_F(PhoneMenuTest, TheListenerLogsEveryEventAndTheCloseItsState) {
    openMenu();
    menu().isclosedwithreward = 1;
    // Drops the lines written while the menu opened. The comparison below takes the whole log, so
    // an extra line or another order fails too.
    log.clear();
    ads->raiseRewarded("onAdClosed", "defaultVideo");
    const std::vector<std::string> expected = {
        "checkig in event function", "handler onRewardedVideoEvent---onAdClosed  rewarded: defaultVideo",
        "isrewardedready : False",   "isrewardedready2 : False",
        "isclosewithreward: 1",
    };
    EXPECT_EQ(log.lines(), expected);
}

TEST_F(PhoneMenuTest, OtherEventsAndMessagesAreOnlyLogged) {
    // Each row misses one half of an accepted pair: the right event with a wrong message, or "1"
    // with another event. "onRewarded" needs "1", and "onAdClosed" needs "defaultVideo".
    const struct {
        const char* event;
        const char* message;
    } events[] = {{"onRewarded", "0"}, {"onRewarded", ""},         {"onRewarded", "defaultVideo"},
                  {"onAdClosed", "1"}, {"onAdClosed", "bannerAd"}, {"onAdStarted", "1"},
                  {"onAdFailed", "1"}};
    for (const auto& e : events) {
        SCOPED_TRACE(testing::Message() << e.event << " " << e.message);
        openMenu();
        // With the bonus as purpose, a reward wrongly taken from one of these events would show
        // its panel at the close further down.
        menu().isclosedwithreward = 1;
        const auto callsBefore = ads->calls.size();
        log.clear();
        ads->raiseRewarded(e.event, e.message);
        EXPECT_EQ(log.lines().size(), 2u);
        EXPECT_TRUE(
            log.contains(std::string("handler onRewardedVideoEvent---") + e.event + "  rewarded: " + e.message));
        EXPECT_EQ(menu().isclosedwithreward, 1);
        EXPECT_EQ(ads->calls.size(), callsBefore);
        // Nothing was earned: the close that follows pays nothing.
        closeWithoutReward();
        EXPECT_FALSE(shown("rewardesdscorepanel"));
        EXPECT_EQ(menu().isclosedwithreward, 0);
    }
}

TEST_F(PhoneMenuTest, TheChestBonusIsDrawnShownWatchedAndCollected) {
    store().setInt("Mainscore", 40);
    openMenu();
    ads->rewardedReady = true;
    driver.click("chestbutton");
    EXPECT_EQ(ads->count("showRewardedVideo"), 1);
    const int drawn = menu().randomreward;
    EXPECT_GE(drawn, 100);
    EXPECT_LE(drawn, 299);
    EXPECT_EQ(label("Rewrdedscore"), std::to_string(drawn));
    EXPECT_EQ(menu().isclosedwithreward, 1);
    EXPECT_TRUE(log.contains("random score: " + std::to_string(drawn)));
    EXPECT_TRUE(log.contains("clicked and value of tick : 0"));

    watchToTheReward();
    EXPECT_TRUE(shown("rewardesdscorepanel"));
    game.step(30);
    EXPECT_TRUE(shown("rewardesdscorepanel"));
    // A frame is 166,667 ticks of 100 ns. The estimate lies two frames after the present and the
    // tolerance is two more either way, so a stored start from now to four frames on passes.
    // Turning ticks into double costs at most about 2048 ticks near the 64-bit limit, far below
    // the tolerance of 333,334.
    const std::int64_t collected = game.clock().nowTicks() + 2 * 166'667;  // within the click's two frames
    driver.click("btnclosescore");
    EXPECT_EQ(store().getInt("Mainscore"), 40 + drawn);
    EXPECT_TRUE(log.contains("get score prefab button close score: " + std::to_string(40 + drawn)));
    EXPECT_FALSE(shown("rewardesdscorepanel"));
    EXPECT_EQ(menu().isclosedwithreward, 0);
    EXPECT_EQ(store().getInt("startvalue"), 1);
    EXPECT_NEAR(static_cast<double>(std::stoull(store().getText("LastChestOpen"))), static_cast<double>(collected),
                2.0 * 166'667);
    game.step();
    EXPECT_EQ(label("chestTimer"), "0h00m05s");
    EXPECT_FALSE(object("chestbutton").getComponent<Button>()->interactable);
}

TEST_F(PhoneMenuTest, TheBonusStaysWithinItsRangeAndTheTotalSaturates) {
    openMenu();
    // Both start outside the range, so the first draw replaces them. If the 200 values are equally
    // likely, 2000 draws miss a given end in about 0.004 % of runs.
    int lowest = 1000, highest = 0;
    for (int i = 0; i < 2000; ++i) {
        menu().buttonmainrewardads();
        ASSERT_GE(menu().randomreward, 100);
        ASSERT_LE(menu().randomreward, 299);
        ASSERT_EQ(label("Rewrdedscore"), std::to_string(menu().randomreward));
        lowest = std::min(lowest, menu().randomreward);
        highest = std::max(highest, menu().randomreward);
    }
    EXPECT_EQ(lowest, 100);
    EXPECT_EQ(highest, 299);

    constexpr std::int32_t top = std::numeric_limits<std::int32_t>::max();
    // The second row lands exactly on the largest 32-bit value, the third would pass it by 100 and
    // the last by 150; these stay at the top instead of wrapping to a negative score.
    const struct {
        std::int32_t before;
        std::int64_t after;  // for a bonus of 150
    } totals[] = {{0, 150}, {top - 150, top}, {top - 50, top}, {top, top}};
    for (const auto& t : totals) {
        store().setInt("Mainscore", t.before);
        // Set by hand so that the close pays a known amount without a draw or a video.
        menu().randomreward = 150;
        menu().buttonclosescore();
        EXPECT_EQ(store().getInt("Mainscore"), t.after) << t.before;
    }
}

TEST_F(PhoneMenuTest, EachWatchedVideoPaysOnce) {
    openMenu();
    menu().buttonmainrewardads();
    watchToTheReward();
    ASSERT_TRUE(shown("rewardesdscorepanel"));
    driver.click("btnclosescore");
    const std::int32_t total = store().getInt("Mainscore");

    // The next video is closed early: the reward of the last one is spent.
    menu().buttonmainrewardads();
    closeWithoutReward();
    game.step();
    EXPECT_FALSE(shown("rewardesdscorepanel"));
    // A rewarded close would have left the purpose at 1, so the 0 shows that this one was taken as
    // unrewarded.
    EXPECT_EQ(menu().isclosedwithreward, 0);
    EXPECT_EQ(store().getInt("Mainscore"), total);

    // Likewise after a trial was earned.
    openMenu();
    menu().isclosedwithreward = 2;
    watchToTheReward();
    ASSERT_TRUE(shown("rewardedscenestart"));
    // Changes the purpose from the trial to the bonus. The trial's reward must not be left over to
    // pay for this video.
    menu().buttonmainrewardads();
    closeWithoutReward();
    game.step();
    EXPECT_FALSE(shown("rewardesdscorepanel"));
}

TEST_F(PhoneMenuTest, TheOffersWatchButtonsShowAReadyVideoAndReloadThreeSecondsLater) {
    const struct {
        const char* button;
        bool ready;
        bool offerStays;
    } presses[] = {
        {"btnWatchVideo", true, true},
        {"btnWatchVideo", false, true},
        {"btnWatchVideoClose", true, false},
        {"btnWatchVideoClose", false, false},
    };
    // Has to be stored before the menu opens, which reads the lock states then. The keys count
    // from 0 and the buttons from 1, so "level3locked" belongs to "level button 4".
    store().setText("level3locked", "yes");
    openMenu();
    toLevelGrid();
    for (const auto& p : presses) {
        SCOPED_TRACE(testing::Message() << p.button << (p.ready ? " ready" : " not ready"));
        // "btnWatchVideo" leaves the offer open and "btnWatchVideoClose" shuts it, so the offer is
        // opened again just for the rows that find it closed.
        if (!shown("rewardpanel")) click("level button 4");
        ads->rewardedReady = p.ready;
        const int shows = ads->count("showRewardedVideo");
        const int loads = ads->count(kLoadVideo);
        driver.click(p.button);
        EXPECT_EQ(ads->count("showRewardedVideo") - shows, p.ready ? 1 : 0);
        EXPECT_EQ(shown("rewardpanel"), p.offerStays);
        game.step(170);  // 2.9 s since the press
        EXPECT_EQ(ads->count(kLoadVideo), loads);
        // Together with the click's two frames this makes 184 frames, or 3.07 s, just past the
        // reload's delay.
        game.step(12);
        EXPECT_EQ(ads->count(kLoadVideo) - loads, 1);
    }
}

TEST_F(PhoneMenuTest, ATrialOfALockedLevelRunsOnceAsATrialAndSavesNothing) {
    openMenu();
    toLevelGrid();
    click("level button 2");  // locked on a fresh start
    ASSERT_TRUE(shown("rewardpanel"));
    ads->rewardedReady = true;
    click("btnWatchVideo");
    ASSERT_EQ(ads->count("showRewardedVideo"), 1);
    watchToTheReward();
    EXPECT_TRUE(shown("rewardedscenestart"));
    EXPECT_TRUE(session().isTrialLevel);

    // Play pressed twice: two launches 1 s later, one scene load.
    driver.click("btnPlayTrial");
    // Called directly, as the second press within the same second. With the click's frames, the 55
    // below end at about 0.95 s, short of the launch.
    menu().PlayFreeTrialLevel();
    game.step(55);
    EXPECT_FALSE(shown("loadingscreen")) << "the launch waits 1 s";
    ASSERT_TRUE(driver.runUntil([&] { return sceneName() == "Gameplay"; }, 20));
    // Gives the second launch time to show itself, either as a queued load or as another "ads
    // counter" line.
    game.step(2);
    EXPECT_FALSE(engine().scenes().hasPendingLoad());
    EXPECT_EQ(linesStarting("ads counter : "), 1);
    EXPECT_EQ(session().selectedlevelnumber, 2);
    EXPECT_TRUE(log.contains("1(in start)_MENU.isTrialLevel === True"));

    const std::string before = storeDump();
    ASSERT_TRUE(session().objplayer);
    session().objplayer->transform().setPosition({0.0f, -5.0f, 0.0f});
    ASSERT_TRUE(driver.runUntil([&] { return shown("trialthankyoupanel"); }, 10));
    EXPECT_TRUE(log.contains("2(in -2position)_MENU.isTrialLevel === True"));
    game.step(120);
    EXPECT_EQ(storeDump(), before);
    // Level keys count from 0, so levelKey(1) is level 2: the trial leaves it locked.
    EXPECT_EQ(session().common.getGameDictionaryData(commonfunction::levelKey(1)), "yes");
}

}  // namespace
}  // namespace cf::game::test
