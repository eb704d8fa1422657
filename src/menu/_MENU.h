#pragma once
// The menu controller of "Mainmenu": start-up, the three screens and their touch
// flags (_MENU.cpp, _MENU_screens.cpp), the ship showroom (_MENU_showroom.cpp), the
// level grid and the launch of a run (_MENU_levels.cpp), the reward chest
// (_MENU_chest.cpp) and the rewarded videos with their panels (_MENU_rewards.cpp).
// One instance per load of the menu scene.
// Its class-wide values (state/game_session.h) carry the player's choice into a
// run: the run reads the shown ship and colour (its ShowroomPick) through
// `_MENU::script` after the menu scene is gone.
// The class name begins with an underscore and a capital, a name C++ reserves;
// it is the game's own name and GCC does not warn about it.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/animation.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/ref.h"
#include "platform/rendering.h"
#include "platform/sequence.h"
#include "platform/ui.h"
#include "services/SoundManager.h"
#include "state/ship_color.h"
#include "state/showroom_pick.h"

namespace cf::game {

class _MENU : public Component, public ShowroomPick {
public:
    using ShipColor = cf::game::ShipColor;  // the colour pair of a run

    // Scene values, in the game's declaration order; the builder sets every reference.
    Ref<GameObject> goMenuUI;      // start screen, shown by the first frame of a fresh start
    Ref<GameObject> goShipSelUI;   // ship showroom screen
    Ref<GameObject> goLevelSelUI;  // level grid screen
    Ref<GameObject> gopauseMEnu;
    Ref<GameObject> rewardpanel;         // video offer for a locked level
    Ref<GameObject> rewardedscenestart;  // trial start panel
    Ref<GameObject> sharingpanel;
    Ref<GameObject> rewardforunlockpanel;  // unlock-by-points information
    Ref<GameObject> rewardesdscorepanel;   // chest bonus panel
    Ref<GameObject> goShipMenu;            // start-screen object hidden while the showroom is open
    Ref<GameObject> titleselectship;
    Ref<GameObject> titlechangecolor;
    Ref<GameObject> buttonchangecolor;
    Ref<GameObject> btncolorchangeship1;
    Ref<GameObject> btncolorchangeship2;
    Ref<GameObject> btnswipeleft;
    Ref<GameObject> btnswiperight;
    Ref<Animator> _anim;  // "isStartMenu", "isselectionship", "islevelselect", "rotate1"
    Ref<GameObject> shiplock;
    float x1 = 0.0f;  // press and release x of the primary pointer, reference-canvas units
    float x2 = 0.0f;
    bool touch = false;                                 // browsing: swipes navigate, back returns to the start screen
    bool touch2 = false;                                // colour mode: drag rotation, back leaves colour mode
    std::vector<Ref<GameObject>> Ships;                 // 13, index = ship number
    std::vector<Ref<GameObject>> levels;                // 30 level buttons, index = level number
    std::vector<std::shared_ptr<Material>> shipcolors;  // 6, in the run's clrmaterial order
    // indexShips and indexcolor: the ShowroomPick base.

private:
    float rotationRate = 0.1f;  // degrees per screen unit of touch movement

public:
    Ref<GameObject> shipposition;  // its world rotation is the shown ship's rest rotation
    Ref<GameObject> loadingscreen;
    Ref<GameObject> shippp;  // showroom object hidden while a lock panel is open
    Ref<Slider> slider;
    Ref<SoundManager> objSoundManger;
    Ref<Label> Totalscoreshipsel;
    Ref<Label> totalscoremainpanel;
    std::int32_t totalscore = 0;  // "Mainscore" read on the first frame

private:
    bool isRewared = false;

public:
    std::int32_t isclosedwithreward = 0;  // 0 nothing, 1 chest bonus, 2 trial of a locked level
    std::int32_t randomreward = 0;

private:
    bool isrewardedready = false;  // bonus earned: the bonus panel stays shown
    bool isrewardsready2 = false;  // trial earned: trial flag and start panel every frame

public:
    float msToWait = 5000.0f;  // chest wait, ms
    Ref<Label> chestTimer;
    Ref<Label> Rewrdedscore;
    Ref<Button> chestbutton;

private:
    std::uint64_t lastChestOpen = 0;  // 100 ns ticks of the local clock
    std::int32_t tick = 0;

public:
    Ref<Canvas> swipeCanvas;  // the canvas whose units x1 and x2 are measured in

    // Points that unlock ship n (2..12); ships 0 and 1 are not unlocked by points.
    static constexpr std::array<std::int32_t, 13> kShipUnlockPoints = {0,    0,     100,   500,   1000,   2000,  4000,
                                                                       8000, 16000, 32000, 64000, 128000, 256000};

    // Screens.
    void ButtonClick_Play();
    void Btnbackshipmenu();
    void btnnextselectionship();
    void ButtonBackLevelSelection2();
    void touchOn();    // always called by name after a delay
    void pausegame();  // toggles the global time scale between 1 and 0
    // The confirmed progress reset: the store, the lock maps, the share reward and
    // the run records back to a first start, shown at once.
    void clear();
    void leaderboard();

    // Showroom.
    void ButtonClick_Next1();
    void ButtonClick_Previous1();
    void btnshipcolorchange();
    void shipcolorchange();   // previous colour
    void shipcolorchange2();  // next colour
    void dragobject();
    void idleposition();
    void buttonshiplock();
    void scoreshipunlock();

    // Level grid and launch.
    void setLevels();
    void levelclick(int levelnumber);  // level number 0..29
    void redorange();
    void bluegreen();
    void blackpurple();
    // Runs over several frames until the gameplay scene replaces the menu.
    Sequence loadingscene();
    // The loading bar for a reported progress, and whether the held activation may
    // go ahead: only at exactly 0.9, where the loader holds a built scene.
    struct LoadingBar {
        float value;
        bool allowActivation;
    };
    static LoadingBar loadingBar(float progress);

    // Chest: starts the wait now ("startvalue" 1, "LastChestOpen" now), without a flush.
    void ChestClick();

    // Rewarded videos. The listener is registered while the menu is enabled, on Android only.
    void onRewardedVideoEvent(const std::string& eventName, const std::string& message);
    void buttonmainrewardads();   // the chest's reward: draws 100..299 and shows a video
    void buttonclosescore();      // collects the bonus and restarts the chest
    void buttonvideoforreward();  // the offer's video; the offer stays open
    void buttonvideodone();       // the offer's video, closing the offer
    void PlayFreeTrialLevel();    // launches the trial 1 s later
    Sequence rewardslevel();

    // Rewards: the reload of the ads and the close buttons of three panels.
    void againloadvideo();
    void buttonclosereward();
    void btnclosesharepanel();
    void btncloseforRewardInform();

    const OperationTable& operations() const override;

protected:
    void onEnabled() override;
    void onFirstFrame() override;
    void onFrame() override;
    void onDisabled() override;

private:
    friend struct MenuInternals;  // tests reach the reward flags and the chest's start

    void chestFirstRun();
    void chestCountdown();
    void closedVideo();
    void rewardFlags();
    void feedSwipePositions();
    void swipeRule();
    void lockDisplay();
    void unlockShip(int ship);
    void showPadlocks();
    void followPoints();
    void showPoints();
    void showResetProgress();
    void payWithoutVideo();
    void trialWithoutVideo();
    void launchFromShownShip();
    std::string shownShipMaterialName();
    SoundManager& sounds() { return *objSoundManger; }
};

}  // namespace cf::game
