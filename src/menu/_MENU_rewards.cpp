// The menu's rewarded videos: the chest bonus and the trial of a locked level,
// decided by the menu's own video listener; the per-frame step that turns earned
// rewards into panels; the reload of the ads; and the close buttons of the video
// offer and of the two lock panels.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "menu/_MENU.h"
#include "platform/ad_service.h"
#include "platform/kv_store.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "platform/scene_manager.h"
#include "state/commonfunction.h"
#include "state/game_session.h"

namespace cf::game {

namespace {

bool rewardedVideoReady(const Runtime& runtime) { return runtime.ads().isRewardedVideoReady(); }

}  // namespace

void _MENU::onRewardedVideoEvent(const std::string& eventName, const std::string& message) {
    const Log& log = runtime().log();
    log.write("checkig in event function");
    log.write("handler onRewardedVideoEvent---" + eventName + "  rewarded: " + message);
    if (eventName == "onRewarded" && message == "1") {
        isRewared = true;
    } else if (eventName == "onAdClosed" && message == "defaultVideo") {
        closedVideo();
    }
}

// A video closed: what it pays is decided by the purpose chosen before it.
// `isRewared` is spent by every payout and by a close without reward, so each
// video watched to its reward pays once, never again on a later close.
void _MENU::closedVideo() {
    const Log& log = runtime().log();
    log.write(std::string("isrewardedready : ") + boolText(isrewardedready));
    log.write(std::string("isrewardedready2 : ") + boolText(isrewardsready2));
    log.write("isclosewithreward: " + std::to_string(isclosedwithreward));
    if (!isRewared) {
        isrewardedready = false;
        isrewardsready2 = false;
        againloadvideo();
        isclosedwithreward = 0;
        return;
    }
    if (isclosedwithreward == 2) {
        isrewardedready = false;
        isrewardsready2 = true;
        isRewared = false;
    } else if (isclosedwithreward == 1) {
        againloadvideo();
        isrewardedready = true;
        isrewardsready2 = false;
        isRewared = false;
    } else {
        // Earned with no purpose chosen: the reward is spent, so a later video that is
        // closed early cannot pay on it.
        isrewardedready = false;
        isrewardsready2 = false;
        isRewared = false;
    }
}

void _MENU::buttonmainrewardads() {
    Log& log = runtime().log();
    randomreward = runtime().random().range(100, 300);
    log.write("random score: " + std::to_string(randomreward));
    Rewrdedscore->text = std::to_string(randomreward);
    isclosedwithreward = 1;
    log.write("clicked and value of tick : " + std::to_string(tick));
    tick = tick == 0 ? 1 : 0;
    if (!isAndroid(runtime().platform())) {
        payWithoutVideo();
        return;
    }
    if (rewardedVideoReady(runtime())) runtime().ads().showRewardedVideo();
}

// Off the phone no video can be shown: the drawn bonus is earned at once and its
// panel comes up as after a watched video; collecting it restarts the chest as ever.
void _MENU::payWithoutVideo() {
    isrewardedready = true;
    isrewardsready2 = false;
}

// Off the phone the offer's buttons fly the locked level's trial at once, with the
// shown ship's pair; the trial flag goes with the launch only.
void _MENU::trialWithoutVideo() {
    rewardpanel->setActive(false);
    session(*this).isTrialLevel = true;
    launchFromShownShip();
    if (!loadingscreen->activeSelf()) session(*this).isTrialLevel = false;
}

void _MENU::buttonclosescore() {
    Log& log = runtime().log();
    KeyValueStore& store = runtime().store();
    log.write("REeward score buttonclose : " + std::to_string(randomreward));
    // A total at the top of the 32-bit range stays there rather than wrapping negative.
    const std::int64_t total = std::int64_t{store.getInt("Mainscore")} + randomreward;
    store.setInt("Mainscore",
                 static_cast<std::int32_t>(std::min<std::int64_t>(total, std::numeric_limits<std::int32_t>::max())));
    store.flush();
    log.write("get score prefab button close score: " + std::to_string(store.getInt("Mainscore")));
    isrewardedready = false;
    log.write("is in button close score");
    rewardesdscorepanel->setActive(false);
    ChestClick();
    isclosedwithreward = 0;
    tick = 0;
    session(*this).common.adLoad();
}

// Each press schedules its own reload: a video that was not ready yet may be by then.
void _MENU::buttonvideoforreward() {
    invoke("againloadvideo", 3.0f);
    if (!isAndroid(runtime().platform())) {
        trialWithoutVideo();
        return;
    }
    if (rewardedVideoReady(runtime())) runtime().ads().showRewardedVideo();
}

void _MENU::buttonvideodone() {
    invoke("againloadvideo", 3.0f);
    if (!isAndroid(runtime().platform())) {
        trialWithoutVideo();
        return;
    }
    if (rewardedVideoReady(runtime())) runtime().ads().showRewardedVideo();
    if (rewardpanel->activeSelf()) rewardpanel->setActive(false);
}

void _MENU::PlayFreeTrialLevel() { startSequence(rewardslevel()); }

// The level was recorded by the click on the locked level; the pair comes from the
// shown ship, as for an open level.
Sequence _MENU::rewardslevel() {
    co_await WaitSeconds{1.0f};
    launchFromShownShip();
}

// Repeated every frame while a flag holds, so its panel cannot stay hidden.
void _MENU::rewardFlags() {
    if (isrewardedready) rewardesdscorepanel->setActive(true);
    if (isrewardsready2) {
        session(*this).isTrialLevel = true;
        rewardedscenestart->setActive(true);
    }
}

void _MENU::againloadvideo() { session(*this).common.adLoad(); }

void _MENU::buttonclosereward() { rewardpanel->setActive(false); }

void _MENU::btnclosesharepanel() {
    const std::string state =
        session(*this).common.getShipDictionaryData(commonfunction::shipKey(session(*this).script->indexShips));
    if (state == "no") {
        // Unlocked by the share: the menu restarts and shows it unlocked.
        runtime().scenes().loadScene("Mainmenu");
        return;
    }
    invoke("touchOn", 0.5f);
    shippp->setActive(true);
    sharingpanel->setActive(false);
    if (state == "yes") buttonchangecolor->setActive(false);
}

void _MENU::btncloseforRewardInform() {
    invoke("touchOn", 0.3f);
    shippp->setActive(true);
    rewardforunlockpanel->setActive(false);
}

}  // namespace cf::game
