// The menu controller's start-up: its class-wide values, its operations by name,
// the first frame and the order of its per-frame steps.
#include "menu/_MENU.h"

#include <string>

#include "platform/ad_service.h"
#include "platform/game_time.h"
#include "platform/input.h"
#include "platform/kv_store.h"
#include "platform/rating_service.h"
#include "platform/runtime.h"
#include "rewards/timeruff.h"
#include "state/commonfunction.h"
#include "state/game_session.h"

namespace cf::game {

namespace {

std::string pointsText(std::int32_t points) { return "Points : " + std::to_string(points); }

}  // namespace

const OperationTable& _MENU::operations() const {
    // Built once, on the first call, and shared by every menu instance. The strings are what
    // callers by name use, so renaming a method must leave its string alone. The second list takes
    // the operations with an int argument.
    static const auto table = OperationTable::of<_MENU>(
        {
            {"ButtonClick_Play", &_MENU::ButtonClick_Play},
            {"Btnbackshipmenu", &_MENU::Btnbackshipmenu},
            {"btnnextselectionship", &_MENU::btnnextselectionship},
            {"ButtonBackLevelSelection2", &_MENU::ButtonBackLevelSelection2},
            {"touchOn", &_MENU::touchOn},
            {"pausegame", &_MENU::pausegame},
            {"clear", &_MENU::clear},
            {"leaderboard", &_MENU::leaderboard},
            {"ButtonClick_Next1", &_MENU::ButtonClick_Next1},
            {"ButtonClick_Previous1", &_MENU::ButtonClick_Previous1},
            {"btnshipcolorchange", &_MENU::btnshipcolorchange},
            {"shipcolorchange", &_MENU::shipcolorchange},
            {"shipcolorchange2", &_MENU::shipcolorchange2},
            {"dragobject", &_MENU::dragobject},
            {"idleposition", &_MENU::idleposition},
            {"buttonshiplock", &_MENU::buttonshiplock},
            {"scoreshipunlock", &_MENU::scoreshipunlock},
            {"setLevels", &_MENU::setLevels},
            {"redorange", &_MENU::redorange},
            {"bluegreen", &_MENU::bluegreen},
            {"blackpurple", &_MENU::blackpurple},
            {"ChestClick", &_MENU::ChestClick},
            {"buttonmainrewardads", &_MENU::buttonmainrewardads},
            {"buttonclosescore", &_MENU::buttonclosescore},
            {"buttonvideoforreward", &_MENU::buttonvideoforreward},
            {"buttonvideodone", &_MENU::buttonvideodone},
            {"PlayFreeTrialLevel", &_MENU::PlayFreeTrialLevel},
            {"againloadvideo", &_MENU::againloadvideo},
            {"buttonclosereward", &_MENU::buttonclosereward},
            {"btnclosesharepanel", &_MENU::btnclosesharepanel},
            {"btncloseforRewardInform", &_MENU::btncloseforRewardInform},
        },
        {
            {"levelclick", &_MENU::levelclick},
        });
    return table;
}

// The video listener is in place before anything else the menu does once enabled.
// It holds the menu weakly: a menu gone with its scene receives nothing.
void _MENU::onEnabled() {
    if (isAndroid(runtime().platform())) {
        std::weak_ptr<_MENU> self = std::static_pointer_cast<_MENU>(shared_from_this());
        runtime().ads().addRewardedVideoListener(AdListenerKey{this, "onRewardedVideoEvent"},
                                                 [self](const std::string& eventName, const std::string& message) {
                                                     // lock() also keeps the menu alive until the handler
                                                     // returns.
                                                     if (auto menu = self.lock())
                                                         menu->onRewardedVideoEvent(eventName, message);
                                                 });
    }
    chestFirstRun();
}

void _MENU::onDisabled() {
    // The platform test and the key, this address plus the same name, must match those in
    // onEnabled, or the registration would stay behind.
    if (isAndroid(runtime().platform()))
        runtime().ads().removeRewardedVideoListener(AdListenerKey{this, "onRewardedVideoEvent"});
}

void _MENU::onFirstFrame() {
    KeyValueStore& store = runtime().store();
    store.flush();
    session(*this).common.adLoad();
    // Read as text because a 64-bit tick count would not fit the 32-bit integers the store's other
    // values use here.
    lastChestOpen = chest::parseTicks(store.getText("LastChestOpen"));
    // Also the baseline for followPoints, which does nothing until the stored total differs from
    // it.
    totalscore = store.getInt("Mainscore");
    totalscoremainpanel->text = pointsText(totalscore);
    Totalscoreshipsel->text = pointsText(store.getInt("Mainscore"));
    sounds().PlayAudioBackground();
    runtime().rating().setRatingEnabled(true);
    session(*this).common.showBannerAds();
    session(*this).common.startreview();
    session(*this).common.loadLockMaps();
    setLevels();
    touch = false;
    touch2 = false;
    // The time scale is global and pausegame can leave it at 0, so a freshly loaded menu sets it
    // running again.
    runtime().time().setTimeScale(1.0f);
    // From here on the session's pick comes from this menu; a run's scoring reads indexShips
    // through it.
    session(*this).script = std::static_pointer_cast<_MENU>(shared_from_this());
    scoreshipunlock();
    showPadlocks();
    session(*this).common.InitLeaderBoared();
    // Both branches raise isStartMenu. Only the return from a run has to lower the other two
    // screen flags, and only a fresh start activates goMenuUI.
    if (session(*this).isshipmenu) {
        // Back from a run: the start screen, with goMenuUI as the scene has it.
        _anim->setBool("isselectionship", false);
        _anim->setBool("isStartMenu", true);
        _anim->setBool("islevelselect", false);
    } else {
        _anim->setBool("isStartMenu", true);
        goMenuUI->setActive(true);
    }
}

// The total changes while the menu is open (the chest bonus, a reset): both labels
// follow it, and ships whose threshold it now reaches open at once.
void _MENU::followPoints() {
    // totalscore is the total last drawn. With 450 drawn and 600 stored, the steps below run once
    // and ship 3, at 500 points, comes within reach; the next frame finds both equal and returns
    // here.
    if (runtime().store().getInt("Mainscore") == totalscore) return;
    // Comes first so that totalscore already holds the new total when the unlock and padlock steps
    // run.
    showPoints();
    scoreshipunlock();
    showPadlocks();
    lockDisplay();
}

void _MENU::showPoints() {
    // Storing the value as well as drawing it is what stops followPoints from repeating its work
    // every frame.
    totalscore = runtime().store().getInt("Mainscore");
    totalscoremainpanel->text = pointsText(totalscore);
    Totalscoreshipsel->text = pointsText(totalscore);
}

void _MENU::onFrame() {
    chestCountdown();
    rewardFlags();
    // Runs after the chest and reward steps, so a total they change is drawn in the same frame.
    followPoints();
    if (touch2) dragobject();
    // Developer mode only: D wipes the whole store. followPoints has already run by now, so the
    // labels catch up on the next frame.
    if (session(*this).developerMode && runtime().input().keyDown(Key::D)) runtime().store().deleteAll();
    // Keeps the colour index within 0 to 5, the six entries of shipcolors. Stepping past either
    // end stops there instead of wrapping round: -1 becomes 0 and 6 becomes 5.
    if (indexcolor < 0) indexcolor = 0;
    if (indexcolor >= 5) indexcolor = 5;
    feedSwipePositions();
    swipeRule();
}

}  // namespace cf::game
