// The simulated phone's demo ad network: loads that take time or fail, the video's
// countdown and its events, and its screens drawn above the game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/device/demo_ads.h"
#include "engine/headless/headless_game.h"
#include "engine/ui/ui_input.h"
#include "platform/game_object.h"
#include "platform/game_time.h"
#include "platform/scene.h"
#include "platform/scene_manager.h"
#include "platform/ui.h"

namespace cf {
namespace {

// Drives a DemoAdNetwork whose time moves only when told to: by hand through advance() in the
// first three tests, by the frames of a HeadlessGame in the last. The usual path is to register a
// listener, ask for a load, let enough time pass, show the screen and close it. Heard turns each
// callback into one "event message" string, so a single comparison checks which events came, what
// they carried and in what order.
struct Heard {
    std::vector<std::string> events;
    AdListener listener() {
        // The closure keeps a pointer to this Heard, so the object must stay in place and outlive
        // the last event of the network it listens to.
        return [this](const std::string& e, const std::string& m) { events.push_back(e + " " + m); };
    }
};

TEST(DemoAds, LoadsTakeTheirTimeAndTheFillRateDecides) {
    struct Case {
        double fillRate;
        bool ready;
        const char* event;
    };
    // 1.0 and 0.0 are the two ends of the fill rate, so the outcome of each case is certain.
    for (const Case& c :
         {Case{1.0, true, "onAdLoaded interstitial"}, Case{0.0, false, "onAdFailedToLoad interstitial"}}) {
        DemoAdNetwork ads({.loadSeconds = 0.5, .fillRate = c.fillRate});
        Heard heard;
        ads.addInterstitialListener({nullptr, "probe"}, heard.listener());
        ads.loadInterstitial("unit-i");
        ads.advance(0.4);
        EXPECT_FALSE(ads.isInterstitialReady());
        EXPECT_TRUE(heard.events.empty());
        // The two advances add up to 0.6 s, clearly past the 0.5 s load, so the check does not
        // hang on a floating-point sum landing exactly on the limit.
        ads.advance(0.2);
        EXPECT_EQ(ads.isInterstitialReady(), c.ready);
        EXPECT_EQ(heard.events, std::vector<std::string>{c.event});
    }
}

TEST(DemoAds, RewardedVideoPaysOnlyAfterItsCountdownAndClosesWithDefaultVideo) {
    for (const bool watchedToTheEnd : {true, false}) {
        SCOPED_TRACE(watchedToTheEnd);
        DemoAdNetwork ads({.loadSeconds = 0.1, .videoSeconds = 5.0});
        Heard heard;
        ads.addRewardedVideoListener({nullptr, "probe"}, heard.listener());
        ads.showRewardedVideo();  // nothing loaded: nothing shows
        EXPECT_EQ(ads.showing(), DemoAdNetwork::Screen::None);
        ads.loadRewardedVideo("unit-r");
        ads.advance(0.2);
        ASSERT_TRUE(ads.isRewardedVideoReady());
        // Drops the event of the load, so the expected lists below can start at "onAdOpened".
        heard.events.clear();
        ads.showRewardedVideo();
        EXPECT_FALSE(ads.isRewardedVideoReady());
        // One step of exactly 5.0 s must count as watched to the end, while 4.9 s leaves 0.1 s on
        // the countdown and earns nothing.
        ads.advance(watchedToTheEnd ? 5.0 : 4.9);
        ads.closeScreen();
        // The closing message is the same with and without a reward, so a listener can tell a paid
        // view only by the "onRewarded 1" that comes before the close.
        const std::vector<std::string> expected =
            watchedToTheEnd ? std::vector<std::string>{"onAdOpened rewarded", "onRewarded 1", "onAdClosed defaultVideo"}
                            : std::vector<std::string>{"onAdOpened rewarded", "onAdClosed defaultVideo"};
        EXPECT_EQ(heard.events, expected);
    }
}

TEST(DemoAds, RemovingARewardedListenerRemovesTheEqualOne) {
    DemoAdNetwork ads({.loadSeconds = 0.0});
    Heard first, second;
    int target = 0;
    ads.addRewardedVideoListener({&target, "onRewardedVideoEvent"}, first.listener());
    ads.addRewardedVideoListener({nullptr, "onRewardedVideoEvent"}, second.listener());
    // This key is built anew, so the match is by value: target and method name both have to agree.
    // The second listener has the same name but a null target, and stays.
    ads.removeRewardedVideoListener({&target, "onRewardedVideoEvent"});
    ads.loadRewardedVideo("u");
    ads.advance(0.01);
    EXPECT_TRUE(first.events.empty());
    EXPECT_EQ(second.events.size(), 1u);
}

TEST(DemoAds, ScreensCoverTheGameKeepItsTimeScaleAndSurviveSceneLoads) {
    HeadlessOptions options;
    options.platform = PlatformProfile::AndroidSim;
    auto network = std::make_unique<DemoAdNetwork>(DemoAdSettings{.loadSeconds = 0.05, .videoSeconds = 1.0});
    // The reference is taken before the pointer is moved into the options. Moving a unique_ptr
    // leaves the object where it is, so `ads` still names the network the game now holds.
    DemoAdNetwork& ads = *network;
    options.ads = std::move(network);
    HeadlessGame game(std::move(options));
    ads.attach(game.engine().runtime());
    // Both scenes get the same button, so there is something of the game's own for the video to
    // cover.
    auto builder = [](Scene& s) {
        GameObject& canvas = s.createObject("canvas");
        canvas.addComponent<Canvas>();
        canvas.addComponent<RectTransform>();
        GameObject& button = s.createObject("game button", &canvas);
        button.addComponent<RectTransform>()->sizeDelta = {300, 300};
        button.addComponent<Image>();
        button.addComponent<Button>();
    };
    game.engine().scenes().registerScene("a", 0, builder);
    game.engine().scenes().registerScene("b", 1, builder);
    game.engine().scenes().loadScene(0);
    game.step(2);
    game.engine().time().setTimeScale(0.0f);  // a paused run stays paused under the ad

    ads.showBanner("b", BannerSize::Smart, BannerPosition::BottomCenter, 0, "defaultBanner");
    ads.loadRewardedVideo("r");
    // Six frames are about 0.1 s at 60 a second, enough for the 0.05 s load. The time scale is
    // zero here, so the network has to run on real time.
    game.step(6);
    ads.showRewardedVideo();
    game.step(1);
    const Vec2 centre = game.screenSize() * 0.5f;
    GameObject* hit = game.engine().ui().hitTest(game.engine().scenes(), centre, game.screenSize());
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->name(), "demo video");  // the game's button underneath gets no press
    EXPECT_EQ(game.engine().time().timeScale(), 0.0f);

    game.engine().scenes().loadScene(1);
    game.step(70);  // over a second of real time: the countdown ran out during the load
    // The list is a copy of pointers taken while the video is up. Its entry is read again after
    // closeScreen(), which works because closing hides the object and does not destroy it.
    const auto overlays = game.engine().scenes().liveObjects();
    const auto video =
        std::find_if(overlays.begin(), overlays.end(), [](GameObject* o) { return o->name() == "demo video"; });
    ASSERT_NE(video, overlays.end());
    EXPECT_TRUE((*video)->activeInHierarchy());
    // 70 frames outlast the 1.0 s video, and the countdown stops at zero instead of going
    // negative.
    EXPECT_EQ(ads.videoSecondsLeft(), 0.0);
    ads.closeScreen();
    game.step(1);
    EXPECT_FALSE((*video)->activeInHierarchy());
    // The banner was asked for before the video and in the previous scene; neither the scene load
    // nor closing the video takes it down.
    EXPECT_TRUE(ads.bannerShown());
}

}  // namespace
}  // namespace cf
