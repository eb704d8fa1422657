// The menu's screen flow: start screen, showroom and level grid, the two touch
// flags that gate swipes and the back button, pause, store wipe and leaderboard.
#include <string>

#include "menu/_MENU.h"
#include "platform/game_time.h"
#include "platform/input.h"
#include "platform/kv_store.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "state/commonfunction.h"
#include "state/game_session.h"

namespace cf::game {

void _MENU::ButtonClick_Play() {
    KeyValueStore& store = runtime().store();
    runtime().log().write("button play prefab score : " + std::to_string(store.getInt("Mainscore")));
    Totalscoreshipsel->text = "Points : " + std::to_string(store.getInt("Mainscore"));
    sounds().PlayAudioClick();
    // Browsing opens half a second late: swipes act only while touch is up, and with touch2
    // lowered on the next line the back button has no colour mode to leave.
    invoke("touchOn", 0.5f);
    touch2 = false;
    goShipMenu->setActive(false);
    goShipSelUI->setActive(true);
    _anim->setBool("isStartMenu", false);
    _anim->setBool("isselectionship", true);
}

// One button with two meanings. With touch up it leaves the showroom for the start screen; with
// touch down and touch2 up it leaves colour mode; with both down the press does nothing. This
// relies on btnshipcolorchange lowering touch as it raises touch2, because touch is tested first.
void _MENU::Btnbackshipmenu() {
    if (touch) {
        sounds().PlayAudioClick();
        _anim->setBool("isStartMenu", true);
        _anim->setBool("isselectionship", false);
        _anim->setBool("rotate1", false);
        goShipMenu->setActive(true);
        goShipSelUI->setActive(false);
    } else if (touch2) {
        btnswipeleft->setActive(true);
        btnswiperight->setActive(true);
        titlechangecolor->setActive(false);
        titleselectship->setActive(true);
        buttonchangecolor->setActive(true);
        // touch2 drops at once but touch returns only after the delay, so a quick second press is
        // ignored instead of going on to the start screen.
        invoke("touchOn", 0.5f);
        touch2 = false;
        btncolorchangeship1->setActive(false);
        btncolorchangeship2->setActive(false);
        // Undoes the drag rotation of colour mode by giving the ship the rotation of shipposition.
        idleposition();
    }
}

void _MENU::btnnextselectionship() {
    const std::string state = session(*this).common.getShipDictionaryData(commonfunction::shipKey(indexShips));
    if (state == "no") {
        sounds().PlayAudioClick();
        // Both flags go down so that a swipe over the level grid cannot change the ship chosen for
        // the run; ButtonBackLevelSelection2 raises touch again.
        touch = false;
        touch2 = false;
        _anim->setBool("islevelselect", true);
        _anim->setBool("isselectionship", false);
        goShipSelUI->setActive(false);
        goLevelSelUI->setActive(true);
    } else if (state == "yes") {
        touch = false;
        shippp->setActive(false);
        // Ships 0 and 1 lead to the sharing panel. From ship 2 on, scoreshipunlock opens ships by
        // points, so the other panel comes up.
        if (indexShips == 0 || indexShips == 1) {
            sharingpanel->setActive(true);
        } else {
            rewardforunlockpanel->setActive(true);
            if (rewardforunlockpanel->activeInHierarchy()) touch = false;
        }
    }
}

// The grid can be entered straight from colour mode, so the swipe arrows and the colour button are
// shown again and the two colour choices hidden.
void _MENU::ButtonBackLevelSelection2() {
    btnswipeleft->setActive(true);
    btnswiperight->setActive(true);
    sounds().PlayAudioClick();
    touch = true;
    buttonchangecolor->setActive(true);
    _anim->setBool("islevelselect", false);
    _anim->setBool("isselectionship", true);
    goLevelSelUI->setActive(false);
    goShipSelUI->setActive(true);
    btncolorchangeship1->setActive(false);
    btncolorchangeship2->setActive(false);
}

// Scheduled by its name as a string, here and by the panels' close buttons, so a rename must reach
// those calls too.
void _MENU::touchOn() { touch = true; }

void _MENU::pausegame() {
    GameTime& time = runtime().time();
    // A toggle on the time scale itself: exactly 1 pauses, and every other value resumes at 1.
    if (time.timeScale() == 1.0f) {
        time.setTimeScale(0.0f);
        gopauseMEnu->setActive(true);
    } else {
        time.setTimeScale(1.0f);
        gopauseMEnu->setActive(false);
    }
}

void _MENU::leaderboard() { session(*this).common.ShowLeaderboardUIWithGlobalID(); }

// x1 is where the primary pointer went down and x2 where it came up, in the units
// of the menu's canvas, so the 200 of the swipe rule is a fixed share of the layout
// whatever the window size.
void _MENU::feedSwipePositions() {
    const Input& input = runtime().input();
    if (!input.pointerDown() && !input.pointerUp()) return;
    // With a scale factor of 2, a press at pixel 900 is stored as 450.
    const float x = input.pointerPosition().x / swipeCanvas->scaleFactor(input.screenSize());
    if (input.pointerDown()) x1 = x;
    if (input.pointerUp()) x2 = x;
}

// Needs feedSwipePositions to have run first in the same frame, or x2 is still the previous
// release. From 500 to 250 is a move of 250 and shows the next ship; a move of exactly 200 does
// nothing.
void _MENU::swipeRule() {
    if (!runtime().input().pointerUp()) return;
    if (x1 > x2 + 200.0f && touch) {
        sounds().PlayAudioSwipe();
        ButtonClick_Next1();
    } else if (x2 > x1 + 200.0f && touch) {
        sounds().PlayAudioSwipe();
        ButtonClick_Previous1();
    }
}

}  // namespace cf::game
