// The run's advertising: nothing off the phone; on it, banner and loads at every
// run start and interstitials when a run asks for one and one is ready.
#include "run_fixture.h"
#include "support/scripted_ads.h"

namespace cf::game::test {
namespace {

HeadlessOptions deviceWith(cf::test::ScriptedAds*& ads, PlatformProfile platform) {
    HeadlessOptions options;
    options.platform = platform;
    auto scripted = std::make_unique<cf::test::ScriptedAds>();
    ads = scripted.get();
    options.ads = std::move(scripted);
    return options;
}

struct AdRunTest : ::testing::Test {
    explicit AdRunTest(PlatformProfile platform) : game{deviceWith(ads, platform)} {}
    // Must stay declared before game: members are initialised in order, and the null set here
    // would otherwise overwrite the pointer that deviceWith stores while game is being built.
    cf::test::ScriptedAds* ads = nullptr;
    HeadlessGame game;
    CapturedLog log{game.engine().log()};
    void SetUp() override { installGame(game.engine().runtime()); }
    GameSession& session() { return cf::game::session(game.engine().runtime()); }
    void startRun(int level) {
        launchRun(game.engine().runtime(), {level, 0, 0});
        // The first step loads the scene and the second runs its first frame.
        game.step(2);
    }
    void fall() {
        session().objplayer->transform().setPosition({0.0f, -5.0f, 0.0f});
        game.step(3);
    }
};

// TEST_F creates its fixture without arguments, so a platform is chosen by deriving a class that
// passes it on.
struct PhoneRunTest : AdRunTest {
    PhoneRunTest() : AdRunTest(PlatformProfile::AndroidSim) {}
};
struct DesktopRunTest : AdRunTest {
    DesktopRunTest() : AdRunTest(PlatformProfile::Desktop) {}
};

TEST_F(DesktopRunTest, OffThePhoneNoAdIsAskedFor) {
    // An ad is ready, so the empty call list cannot be put down to having nothing to show.
    ads->interstitialReady = true;
    startRun(3);
    for (int run = 0; run < 3; ++run) {
        fall();
        session().gm->gameover();
        game.step(2);
    }
    session().common.initads();
    EXPECT_TRUE(log.contains("Show advertisment"));  // the run still asks; the gate says no
    EXPECT_TRUE(ads->calls.empty());
    EXPECT_TRUE(ads->interstitial.empty());
}

TEST_F(PhoneRunTest, EveryRunStartShowsTheBannerAndLoadsBothAds) {
    startRun(2);
    EXPECT_EQ(ads->count("showBanner colourflight-demo-banner bottom-centre margin 0 defaultBanner"), 1);
    EXPECT_EQ(ads->count("loadInterstitial colourflight-demo-interstitial"), 1);
    EXPECT_EQ(ads->count("loadRewardedVideo colourflight-demo-rewarded"), 1);
    session().gm->btnrestartcurrentlevel();
    game.step(4);
    EXPECT_EQ(ads->count("showBanner colourflight-demo-banner bottom-centre margin 0 defaultBanner"), 2);
}

TEST_F(PhoneRunTest, ThirdFailedRunShowsAReadyInterstitialAndAClosedOneReloads) {
    ads->interstitialReady = true;
    startRun(3);
    fall();
    session().gm->gameover();
    game.step(2);
    fall();
    // The second fall still shows nothing. The gameover after it counts the next run, and the
    // interstitial comes with the third fall itself, before its retry is pressed.
    EXPECT_EQ(ads->count("showInterstitial"), 0);
    session().gm->gameover();
    game.step(2);
    fall();
    EXPECT_EQ(ads->count("showInterstitial"), 1);

    session().common.initads();  // the listeners a scene would register at start-up
    // Run starts have already loaded interstitials, so only the difference counts.
    const int loadsBefore = ads->count("loadInterstitial colourflight-demo-interstitial");
    ads->raiseInterstitial("onAdClosed", "interstitial");
    EXPECT_EQ(ads->count("loadInterstitial colourflight-demo-interstitial"), loadsBefore + 1);
    EXPECT_TRUE(log.contains("handler onAdEvent---onAdClosed   interstitial"));
}

TEST_F(PhoneRunTest, AnAdEventAfterAFreshStartReachesTheNewSession) {
    session().common.initads();
    installGame(game.engine().runtime());  // the session that registered the listeners goes
    const int loadsBefore = ads->count("loadInterstitial colourflight-demo-interstitial");
    ads->raiseInterstitial("onAdClosed", "interstitial");
    // Exactly one more load: the event is neither lost with the old session nor handled twice,
    // though initads was not called again.
    EXPECT_EQ(ads->count("loadInterstitial colourflight-demo-interstitial"), loadsBefore + 1);
    EXPECT_TRUE(log.contains("handler onAdEvent---onAdClosed   interstitial"));
}

TEST_F(PhoneRunTest, EndingARunWithNoInterstitialReadyShowsNothingAndGoesOn) {
    startRun(3);
    for (int run = 0; run < 3; ++run) {
        fall();
        // The third fall gets no retry, so the checks below look at the ended run in which the
        // interstitial is asked for.
        if (run < 2) {
            session().gm->gameover();
            game.step(2);
        }
    }
    EXPECT_TRUE(log.contains("Show advertisment"));
    EXPECT_EQ(ads->count("showInterstitial"), 0);
    EXPECT_TRUE(session().objplayer->GAME->activeSelf());
}

}  // namespace
}  // namespace cf::game::test
