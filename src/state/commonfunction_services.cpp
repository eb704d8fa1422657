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
#include "state/game_session.h"

namespace cf::game {

namespace {

// Passes the game's ad, leaderboard and rating requests to the engine's services and logs what
// comes back. Ad events arrive through listeners that look up the current session, while
// leaderboard answers arrive in handlers built on first use that hold the engine's runtime.
// initads registers the listeners and starts the service, and adLoad then requests the ads that
// showTurnAds can show. The rating prompt is paced by the stored counter "Rate", which moves on by
// one with each pass made in the main menu.
bool inMainmenu(const Runtime& runtime) { return runtime.scenes().activeSceneName() == "Mainmenu"; }

// The ad service keeps its listeners for the engine's life, across fresh sessions:
// each event goes to the session the engine holds when it comes.
template <void (commonfunction::*handler)(const std::string&, const std::string&)>
AdListener toSession(Runtime& runtime) {
    // The runtime is captured by reference, so it must outlive the listener; the session is looked
    // up at each event because an earlier one may be gone by then.
    return [&runtime](const std::string& eventName, const std::string& msg) {
        (session(runtime).common.*handler)(eventName, msg);
    };
}

}  // namespace

void commonfunction::initads() {
    if (!isAndroid(platform->platform())) return;
    AdProperties properties;
    properties.testMode = false;
    // Set only past the platform check, so ad stays null off Android; the other ad methods go
    // through platform->ads() and do not need it.
    ad = &platform->ads();
    ad->addBannerListener({nullptr, "onBannerEvent"}, toSession<&commonfunction::onBannerEvent>(*platform));
    ad->addInterstitialListener({nullptr, "onInterstitialEvent"},
                                toSession<&commonfunction::onInterstitialEvent>(*platform));
    ad->addRewardedVideoListener({nullptr, "onRewardedVideoEvent"},
                                 toSession<&commonfunction::onRewardedVideoEvent>(*platform));
    // The listeners are registered before the start, so an event raised while the service starts
    // already finds them.
    ad->start(appID, properties);
    log("Ad service started");
}

void commonfunction::adLoad() {
    if (!isAndroid(platform->platform())) return;
    platform->ads().loadInterstitial(interstitialID);
    platform->ads().loadRewardedVideo(rewardedID);
}

void commonfunction::showBannerAds() {
    if (!isAndroid(platform->platform())) return;
    platform->ads().showBanner(bannerID, BannerSize::Smart, BannerPosition::BottomCenter, 0, "defaultBanner");
}

void commonfunction::showTurnAds() {
    if (!isAndroid(platform->platform())) return;
    // With no interstitial ready the turn passes without an ad, and nothing is loaded here.
    if (platform->ads().isInterstitialReady()) platform->ads().showInterstitial();
}

void commonfunction::showTurnAdsWithDelay() { showTurnAds(); }

void commonfunction::onBannerEvent(const std::string& eventName, const std::string& msg) {
    log("handler onBannerEvent---" + eventName + "   " + msg);
}

void commonfunction::onInterstitialEvent(const std::string& eventName, const std::string& msg) {
    log("handler onAdEvent---" + eventName + "   " + msg);
    // A shown interstitial is used up, so closing it requests the next one; adLoad asks for a
    // rewarded video along with it.
    if (eventName == "onAdClosed") adLoad();
}

void commonfunction::onRewardedVideoEvent(const std::string& eventName, const std::string& msg) {
    log("handler onRewardedVideoEvent---" + eventName + "  rewarded: " + msg);
}

bool commonfunction::IsAuthenticated() { return platform->leaderboard().isSignedIn(); }

// The handlers write to the engine's log, not to this session: a native view may
// answer after the session has been replaced.
void commonfunction::AuthenticateUser() {
    // An empty std::function tests false, so the handler is built on the first request and reused
    // after that.
    if (!authenticated_) {
        authenticated_ = [&runtime = *platform](bool success, const std::string&) {
            runtime.log().write("Local user authentication finished.");
            if (success) runtime.log().write("Login Success = " + runtime.leaderboard().localPlayerDescription());
        };
    }
    platform->leaderboard().authenticate(authenticated_);
}

void commonfunction::InitLeaderBoared() {
    // Outside the main menu nothing is logged and no sign-in is started.
    if (!inMainmenu(*platform)) return;
    log("LeaderBoardCounter = " + std::to_string(platform->leaderboard().configuredLeaderboardCount()));
    if (IsAuthenticated()) {
        log("is  already Autho");
        return;
    }
    log("is Not Autho get auto");
    AuthenticateUser();
}

void commonfunction::ShowLeaderboardUIWithGlobalID() {
    log("Sending request to show leaderboard view.");
    if (!dismissed_) {
        dismissed_ = [&runtime = *platform](const std::string&) { runtime.log().write("Leaderboard view dismissed."); };
    }
    platform->leaderboard().showLeaderboard(GlobalID, m_timeScope, dismissed_);
}

void commonfunction::ReportLeaderboardWithGlobalID(std::int64_t score) {
    if (!reported_) {
        reported_ = [&runtime = *platform](bool success, const std::string&) {
            // Either outcome is only logged; a score that fails to arrive is not sent again from
            // here.
            if (success)
                runtime.log().write("Request to report score to leaderboard with GID finished successfully. = " +
                                    GlobalID);
            else
                runtime.log().write("Request to report score to leaderboard with GID ffailed. = " + GlobalID);
        };
    }
    platform->leaderboard().reportScore(GlobalID, score, reported_);
}

void commonfunction::startreview() {
    // With rating off the counter stays where it is on this path; a direct call to AskForReviewNow
    // counts on even then.
    if (platform->rating().ratingEnabled()) AskForReviewNow();
}

void commonfunction::AskForReviewNow() {
    log("ask for review is enable: " + std::to_string(platform->store().getInt("Rate")));
    // Leaving here skips the increment at the end, so calls from other scenes do not bring the
    // next prompt closer.
    if (!inMainmenu(*platform)) return;

    // Asks unless the feature is off; says whether it asked.
    auto askForReview = [this] {
        if (platform->rating().ratingEnabled()) {
            platform->rating().askForReviewNow();
            return true;
        }
        log("Rating is not enabled: switch it on in the native services settings");
        return false;
    };
    const std::int32_t rate = platform->store().getInt("Rate");
    // Starting from 0, the prompt comes at 0, 4, 7 and 10; at 1 to 3, 5, 6, 8 and 9 the call only
    // counts. A negative value also lands in the last branch.
    if (rate == 0 || rate == 4) {
        askForReview();
        log(" 3 Cnt Counter == " + std::to_string(platform->store().getInt("Rate")));
    } else if (rate == 7) {
        askForReview();
        log(" 6 Cnt Counter == " + std::to_string(platform->store().getInt("Rate")));
    } else if (rate >= 10) {
        if (askForReview()) {
            // Together with the increment below this stores 2, so the next prompts come at 4, 7
            // and 10. If nothing was asked there is no reset, and 11, 12 and so on try again.
            platform->store().setInt("Rate", 1);
            platform->store().flush();
        }
        log(" 9 Cnt Counter == " + std::to_string(platform->store().getInt("Rate")));
    } else {
        log(" Else Cnt Counter == " + std::to_string(platform->store().getInt("Rate")));
    }
    // A 32-bit counter: past its largest value it wraps to the smallest, which then
    // counts on through the last row.
    const auto now = static_cast<std::uint32_t>(platform->store().getInt("Rate"));
    // The value was read again after the branches, so a reset to 1 is counted from 1 and not from
    // the older rate. Adding as unsigned keeps the wrap defined, which signed overflow is not.
    platform->store().setInt("Rate", static_cast<std::int32_t>(now + 1u));
    platform->store().flush();
}

}  // namespace cf::game
