// The advertising, leaderboard and rating half of commonfunction. Advertising is
// gated on the platform: off Android every ad operation returns at once.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/ad_service.h"
#include "platform/kv_store.h"
#include "platform/leaderboard_service.h"
#include "platform/log.h"
#include "platform/rating_service.h"
#include "platform/runtime.h"
#include "platform/scene_manager.h"
#include "state/commonfunction.h"

namespace cf::game {

namespace {

bool onAndroid() { return isAndroid(commonfunction::platform->platform()); }
AdService& service() { return commonfunction::platform->ads(); }
LeaderboardService& leaderboard() { return commonfunction::platform->leaderboard(); }
RatingService& rating() { return commonfunction::platform->rating(); }
KeyValueStore& store() { return commonfunction::platform->store(); }
bool inMainmenu() { return commonfunction::platform->scenes().activeSceneName() == "Mainmenu"; }

}  // namespace

void commonfunction::initads() {
    if (!onAndroid()) return;
    AdProperties properties;
    properties.testMode = false;
    ad = &service();
    ad->addBannerListener({nullptr, "onBannerEvent"}, &commonfunction::onBannerEvent);
    ad->addInterstitialListener({nullptr, "onInterstitialEvent"}, &commonfunction::onInterstitialEvent);
    ad->addRewardedVideoListener({nullptr, "onRewardedVideoEvent"}, &commonfunction::onRewardedVideoEvent);
    ad->start(appID, properties);
    log("Ad service started");
}

void commonfunction::adLoad() {
    if (!onAndroid()) return;
    service().loadInterstitial(interstitialID);
    service().loadRewardedVideo(rewardedID);
}

void commonfunction::showBannerAds() {
    if (!onAndroid()) return;
    service().showBanner(bannerID, BannerSize::Smart, BannerPosition::BottomCenter, 0, "defaultBanner");
}

void commonfunction::showTurnAds() {
    if (!onAndroid()) return;
    if (service().isInterstitialReady()) service().showInterstitial();
}

void commonfunction::showTurnAdsWithDelay() { showTurnAds(); }

void commonfunction::onBannerEvent(const std::string& eventName, const std::string& msg) {
    log("handler onBannerEvent---" + eventName + "   " + msg);
}

void commonfunction::onInterstitialEvent(const std::string& eventName, const std::string& msg) {
    log("handler onAdEvent---" + eventName + "   " + msg);
    if (eventName == "onAdClosed") adLoad();
}

void commonfunction::onRewardedVideoEvent(const std::string& eventName, const std::string& msg) {
    log("handler onRewardedVideoEvent---" + eventName + "  rewarded: " + msg);
}

bool commonfunction::IsAuthenticated() { return leaderboard().isSignedIn(); }

// One completion handler per kind of request, made the first time that request is
// sent and reused by every later one; they only log.
void commonfunction::AuthenticateUser() {
    static const std::function<void(bool, const std::string&)> finished = [](bool success, const std::string&) {
        log("Local user authentication finished.");
        if (success) log("Login Success = " + leaderboard().localPlayerDescription());
    };
    leaderboard().authenticate(finished);
}

void commonfunction::InitLeaderBoared() {
    if (!inMainmenu()) return;
    log("LeaderBoardCounter = " + std::to_string(leaderboard().configuredLeaderboardCount()));
    if (IsAuthenticated()) {
        log("is  already Autho");
        return;
    }
    log("is Not Autho get auto");
    AuthenticateUser();
}

void commonfunction::ShowLeaderboardUIWithGlobalID() {
    log("Sending request to show leaderboard view.");
    static const std::function<void(const std::string&)> dismissed = [](const std::string&) {
        log("Leaderboard view dismissed.");
    };
    leaderboard().showLeaderboard(GlobalID, m_timeScope, dismissed);
}

void commonfunction::ReportLeaderboardWithGlobalID(std::int64_t score) {
    static const std::function<void(bool, const std::string&)> reported = [](bool success, const std::string&) {
        if (success)
            log("Request to report score to leaderboard with GID finished successfully. = " + GlobalID);
        else
            log("Request to report score to leaderboard with GID ffailed. = " + GlobalID);
    };
    leaderboard().reportScore(GlobalID, score, reported);
}

void commonfunction::startreview() {
    if (rating().ratingEnabled()) AskForReviewNow();
}

void commonfunction::AskForReviewNow() {
    log("ask for review is enable: " + std::to_string(store().getInt("Rate")));
    if (!inMainmenu()) return;

    // Asks unless the feature is off; says whether it asked.
    auto askForReview = [] {
        if (rating().ratingEnabled()) {
            rating().askForReviewNow();
            return true;
        }
        log("Rating is not enabled: switch it on in the native services settings");
        return false;
    };
    const std::int32_t rate = store().getInt("Rate");
    if (rate == 0 || rate == 4) {
        askForReview();
        log(" 3 Cnt Counter == " + std::to_string(store().getInt("Rate")));
    } else if (rate == 7) {
        askForReview();
        log(" 6 Cnt Counter == " + std::to_string(store().getInt("Rate")));
    } else if (rate >= 10) {
        if (askForReview()) {
            store().setInt("Rate", 1);
            store().flush();
        }
        log(" 9 Cnt Counter == " + std::to_string(store().getInt("Rate")));
    } else {
        log(" Else Cnt Counter == " + std::to_string(store().getInt("Rate")));
    }
    // A 32-bit counter: past its largest value it wraps to the smallest, which then
    // counts on through the last row.
    const auto now = static_cast<std::uint32_t>(store().getInt("Rate"));
    store().setInt("Rate", static_cast<std::int32_t>(now + 1u));
    store().flush();
}

}  // namespace cf::game
