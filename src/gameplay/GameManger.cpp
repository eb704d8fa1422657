// The run's scene controller: the chosen track, the level labels and the buttons.
#include "gameplay/GameManger.h"

#include "gameplay/playerscript.h"
#include "platform/game_time.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/scene_manager.h"
#include "state/build_indices.h"
#include "state/commonfunction.h"
#include "state/game_session.h"

namespace cf::game {

// The views point at string literals, so a caller may keep one for as long as it likes.
std::string_view endCauseTitle(RunEndCause cause) {
    switch (cause) {
        case RunEndCause::WrongColour:
            return "WRONG COLOUR";
        case RunEndCause::Obstacle:
            return "HIT AN OBSTACLE";
        case RunEndCause::Fell:
            return "FELL";
        case RunEndCause::Finished:
            return "LEVEL CLEARED";
        case RunEndCause::None:
            break;
    }
    return "";
}

const OperationTable& GameManger::operations() const {
    // Built at the first call and then shared by every instance. The strings are keys of their
    // own: renaming a method leaves its key as it was, and whatever looks it up by name keeps
    // working.
    static const auto table = OperationTable::of<GameManger>({
        {"colorchange", &GameManger::colorchange},
        {"btnpausegame", &GameManger::btnpausegame},
        {"btnrestartcurrentlevel", &GameManger::btnrestartcurrentlevel},
        {"btnnextlevel", &GameManger::btnnextlevel},
        {"btnmainmenu", &GameManger::btnmainmenu},
        {"buttonhome", &GameManger::buttonhome},
        {"gameover", &GameManger::gameover},
        {"finishgame", &GameManger::finishgame},
    });
    return table;
}

void GameManger::onCreated() {
    runtime().log().write(std::to_string(session(*this).selectlevel));
    // Level numbers start at 1 and the vector at 0, so level 3 activates index 2. A level of 0
    // turns into a huge index, and at() throws for it as for a number past the end.
    levels.at(static_cast<std::size_t>(session(*this).selectlevel - 1))->setActive(true);
    // btnnextlevel compares and counts from this copy, so it has to be set before any button is
    // answered.
    session(*this).selectedlevelnumber = session(*this).selectlevel;
    session(*this).numberfornext = session(*this).selectedlevelnumber + 1;
    leveltext->text = "LEVEL " + std::to_string(session(*this).selectedlevelnumber);
    nextevelnumber->text = " " + std::to_string(session(*this).numberfornext);
}

void GameManger::onFirstFrame() {
    // This handle lets code without a reference to the controller reach it, as
    // PracticeRun::practicelevel does to reload the level.
    session(*this).gm = std::static_pointer_cast<GameManger>(shared_from_this());
    session(*this).isshipmenu = true;
    // On the first run the ship may not have registered yet; it clears its own latch then.
    if (session(*this).objplayer) session(*this).objplayer->isgroundvalue = 0.0f;
}

void GameManger::colorchange() { session(*this).objplayer->newchangecolor(); }

void GameManger::btnpausegame() {
    soundclick->play();
    GameTime& time = runtime().time();
    // The time scale itself is the pause state; no flag is kept beside it. Exactly 1 pauses, and
    // any other value resumes. The exact comparison works because this class sets only 0 and 1.
    if (time.timeScale() == 1.0f) {
        gobtngameplay->setActive(false);
        gopausemenu->setActive(true);
        time.setTimeScale(0.0f);
    } else {
        gobtngameplay->setActive(true);
        gopausemenu->setActive(false);
        time.setTimeScale(1.0f);
    }
}

void GameManger::btnrestartcurrentlevel() {
    soundclick->play();
    // Undoes the 0 that a pause or finishgame left, so that the level does not come back with its
    // time stopped.
    runtime().time().setTimeScale(1.0f);
    runtime().scenes().loadSceneAsync(kGameplayBuildIndex);
}

void GameManger::btnnextlevel() {
    // The test comes before the click sound because btnmainmenu plays its own; the other way round
    // the sound would be started twice.
    if (session(*this).selectedlevelnumber >= commonfunction::totalLevels) {
        // There is no track after the last level: go back to the menu instead.
        btnmainmenu();
        return;
    }
    soundclick->play();
    runtime().time().setTimeScale(1.0f);
    // onCreated reads selectlevel when the scene loads again, so the new number must be stored
    // before the load is asked for. From level 4 it becomes 5, which is index 4 below; that
    // unchecked index relies on levels having totalLevels entries.
    session(*this).selectlevel = session(*this).selectedlevelnumber + 1;
    levels[static_cast<std::size_t>(session(*this).selectlevel - 1)]->setActive(true);
    runtime().scenes().loadSceneAsync(kGameplayBuildIndex);
}

void GameManger::btnmainmenu() {
    runtime().time().setTimeScale(0.0f);
    soundclick->play();
    runtime().scenes().loadScene(kMainmenuBuildIndex);
    session(*this).isshipmenu = true;
}

void GameManger::buttonhome() {
    session(*this).common.adLoad();
    runtime().scenes().loadScene(kMainmenuBuildIndex);
}

// Also the way into a practice: practicelevel sets the session's choice first and then calls this
// to load the same level again.
void GameManger::gameover() {
    soundclick->play();
    runtime().time().setTimeScale(1.0f);
    runtime().scenes().loadScene(kGameplayBuildIndex);
}

void GameManger::finishgame() {
    // Game time stands still from here on, so whatever moves on the cleared card has to run on
    // unscaled time, as RunEndShow does.
    runtime().time().setTimeScale(0.0f);
    soundfinish->play();
    golevelcleared->setActive(true);
    gobtngameplay->setActive(false);
    session(*this).common.showTurnAdsWithDelay();
}

}  // namespace cf::game
