// What the ship touches decides how a run ends: a surface of the other colour,
// an obstacle, the finish, or (from the physics step) a fall.
#include "gameplay/GameManger.h"
#include "gameplay/PracticeRun.h"
#include "gameplay/playerscript.h"
#include "platform/game_time.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "state/commonfunction.h"
#include "state/game_session.h"

namespace cf::game {

namespace {

// A name without a space comes back whole, because find then gives npos and substr runs to the
// end.
std::string firstWord(const std::string& name) { return name.substr(0, name.find(' ')); }

std::string flagLine(const char* prefix, bool trial) { return std::string(prefix) + boolText(trial); }

}  // namespace

void playerscript::onContactEnter(const Contact& contact) {
    GameObject& other = *contact.other;
    if (other.compareTag("surface")) {
        isground = true;
        mat_Player = shipModel().getComponent<MeshRenderer>()->material()->name;
        mat_Surface = other.getComponent<MeshRenderer>()->material()->name;
        // The surface's full name is searched for this one word, so whatever follows a space in
        // the ship's material name cannot spoil the match.
        mat_Player = firstWord(mat_Player);
        // For a normal of length 1, y above 0.5 means a face tilted less than 60 degrees from
        // level; a wall, with y near 0, is no top.
        const bool onTop = contact.normal.y > 0.5f;
        if (mat_Surface.find(mat_Player) != std::string::npos) {  // a safe landing
            if (onTop) journal.landed();
            return;
        }
        // Asked before noteEnd, so a rescued ship keeps endCause at None and the run goes on.
        if (practiceRescues()) return;
        // Set only before the run's first end, and ahead of noteEnd, which copies the journal; set
        // after it, the detail would be missing from journalAtEnd.
        if (endCause == RunEndCause::None) journal.sideHit = !onTop;
        noteEnd(RunEndCause::WrongColour);
        log(flagLine("3(in color not same)_MENU.isTrialLevel === ", session(*this).isTrialLevel));
        if (session(*this).isTrialLevel)
            trialEnd(*failsound);
        else
            wrongColourCrash();
    } else if (other.compareTag("destroysip")) {
        if (practiceRescues()) return;
        if (endCause == RunEndCause::None) {
            journal.obstacleHeight = other.transform().localScale().y;
            journal.falling = rb && rb->velocity().y < 0.0f;
        }
        noteEnd(RunEndCause::Obstacle);
        log(flagLine("4(in destroyship)_MENU.isTrialLevel === ", session(*this).isTrialLevel));
        if (session(*this).isTrialLevel)
            trialEnd(*failsound);
        else
            obstacleCrash();
    } else if (other.compareTag("Finish")) {
        noteEnd(RunEndCause::Finished);
        log(flagLine("5(in finish)_MENU.isTrialLevel === ", session(*this).isTrialLevel));
        // trialEnd neither saves points nor touches the level entries, while levelFinish does
        // both, so a finished practice goes the trial's way.
        if (session(*this).isTrialLevel || PracticeRun::practising(runtime()))
            trialEnd(*finishsound);
        else
            levelFinish();
    }
}

// rescue acts as well as answers, so this is called only where the run would otherwise end. With
// no PracticeRun set it is false and the ending goes ahead.
bool playerscript::practiceRescues() {
    PracticeRun* run = practice.get();
    return run && run->rescue();
}

void playerscript::noteEnd(RunEndCause cause) {
    if (endCause != RunEndCause::None) return;
    endCause = cause;
    // A copy, since later contacts can still write to the live journal.
    journalAtEnd = journal;
}

void playerscript::onContactStay(const Contact& contact) {
    mat_Player = firstWord(mat_Player);
    if (!contact.other->compareTag("surface")) return;
    log("Stay");
    isground = true;
    // waitcall reopens the jump latch 0.2 s after this contact, so a button held through a landing
    // does not fire the next jump at the first touch.
    invoke("waitcall", 0.2f);
}

void playerscript::onContactExit(const Contact& contact) {
    // Passing from one block to the next may clear this for a moment; onContactStay sets it again
    // while another surface is touched.
    if (contact.other->compareTag("surface")) isground = false;
}

void playerscript::wrongColourCrash() {
    if (scoresavee == 0) scoresave();
    explosionsound->play();
    enginesound->pause();
    failsound->playDelayed(1.0f);
    gameObject().setActive(false);
    explosion->setActive(true);
    invoke("gameover", 1.5f);  // runs although this object is inactive by then
    showdelayads();
}

void playerscript::obstacleCrash() {
    if (scoresavee == 0) scoresave();
    enginesound->pause();
    explosionsound->play();
    failsound->playDelayed(1.0f);
    firesound->pause();
    // Only the shown model goes, where wrongColourCrash switches off the ship's whole object.
    shipModel().setActive(false);
    explosion->setActive(true);
    invoke("gameover2", 1.5f);
    showdelayads();
}

void playerscript::levelFinish() {
    if (scoresavee == 0) scoresave();
    finishsound->play();
    enginesound->pause();
    firesound->pause();
    levelclear();
    session(*this).common.showTurnAdsWithDelay();
}

// Unlike the two crashes, a fall has no explosion and no 1.5 s wait: the end panel comes up and
// game time stops within the same call.
void playerscript::fallEnd() {
    enginesound->pause();
    session(*this).gm->gobtngameplay->setActive(false);
    GAME->setActive(true);
    player->setActive(false);
    runtime().time().setTimeScale(0.0f);
    showdelayads();
    if (scoresavee == 0) scoresave();
}

void playerscript::trialEnd(AudioSource& sound) {
    finishrewardlevel();
    sound.play();
    firesound->pause();
    enginesound->pause();
}

void playerscript::gameover() {
    GAME->setActive(true);
    runtime().time().setTimeScale(0.0f);
    session(*this).gm->gobtngameplay->setActive(false);
}

void playerscript::gameover2() { gameover(); }

void playerscript::finishrewardlevel() {
    trialthankyoupanel->setActive(true);
    shipModel().setActive(false);
    runtime().time().setTimeScale(0.0f);
    session(*this).gm->gobtngameplay->setActive(false);
    enginesound->pause();
    firesound->pause();
}

void playerscript::levelclear() {
    shipModel().setActive(false);
    runtime().time().setTimeScale(0.0f);
    FINISH->setActive(true);
    session(*this).gm->gobtngameplay->setActive(false);
    const std::int32_t n = session(*this).selectedlevelnumber;
    if (n >= commonfunction::totalLevels) return;  // the last level unlocks nothing
    log("selectednumber: " + std::to_string(n));
    // Level n has its own entry under n - 1 and the next level's under n: finishing level 3 sets
    // key 2 to "clear" and key 3 to "no". The next entry is read first so that replaying a level
    // keeps a "clear" already earned there.
    const bool nextIsClear = session(*this).common.getGameDictionaryData(commonfunction::levelKey(n)) == "clear";
    session(*this).common.changeGameDictionary(commonfunction::levelKey(n - 1), "clear");
    session(*this).common.changeGameDictionary(commonfunction::levelKey(n), nextIsClear ? "clear" : "no");
}

}  // namespace cf::game
