// The ship's set-up, forward motion, jumps and the level-1 instruction panels.
#include "gameplay/GameManger.h"
#include "gameplay/PracticeRun.h"
#include "gameplay/followplayer.h"
#include "gameplay/playerscript.h"
#include "platform/game_time.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "state/commonfunction.h"
#include "state/game_session.h"

namespace cf::game {

// Maps names to methods for calls made by name; the names given to invoke, such as "waitcall" and
// "gameover", are among them, so renaming one means changing both places. The table is built on
// the first call and shared by all instances.
const OperationTable& playerscript::operations() const {
    static const auto table = OperationTable::of<playerscript>({
        {"isgamestart", &playerscript::isgamestart},
        {"jump", &playerscript::jump},
        {"dejump", &playerscript::dejump},
        {"jumpup", &playerscript::jumpup},
        {"jumpdown", &playerscript::jumpdown},
        {"fog", &playerscript::fog},
        {"defog", &playerscript::defog},
        {"waitcall", &playerscript::waitcall},
        {"instruction", &playerscript::instruction},
        {"waitinstructionclick", &playerscript::waitinstructionclick},
        {"shipcolorset", &playerscript::shipcolorset},
        {"cubecolorset", &playerscript::cubecolorset},
        {"newchangecolor", &playerscript::newchangecolor},
        {"gameover", &playerscript::gameover},
        {"gameover2", &playerscript::gameover2},
        {"levelclear", &playerscript::levelclear},
        {"finishrewardlevel", &playerscript::finishrewardlevel},
        {"scoresave", &playerscript::scoresave},
        {"showdelayads", &playerscript::showdelayads},
    });
    return table;
}

void playerscript::log(const std::string& line) const { runtime().log().write(line); }

void playerscript::onCreated() {
    if (!PracticeRun::practising(runtime())) {  // a practice counts for nothing, ads included
        ++session(*this).adscounter;
        log("ads counter : " + std::to_string(session(*this).adscounter));
    }
    // The run stays gated until this is exactly 0. followplayer counts it down and sets it to 0
    // once it is no longer above 1, so the wait lasts about 2 s from the start of the count, not
    // 3.
    session(*this).countdown = 3.0f;
    // Exactly one pair flag is raised here, and shipcolorset, cubecolorset and flipColour all
    // choose by it. The flame slots 4, 1 and 3 are the ones flipColour uses for each pair's green
    // state.
    switch (session(*this).shipcolor) {
        case ShipColor::BlackPurpule:
            ispurpleblack = true;
            setFlameColour(particlecolor[4]);
            break;
        case ShipColor::BlueGreen:
            log("ground b");
            isbluegreen = true;
            setFlameColour(particlecolor[1]);
            break;
        case ShipColor::RedOrange:
            log("ground a");
            isredorange = true;
            setFlameColour(particlecolor[3]);
            break;
    }
    whiteflame->setActive(isredorange);
    bigflame->setActive(!isredorange);
    enginesound->play();
}

// Clears the flag in the shared session, so a later run is a trial only if it is set again.
void playerscript::onDisabled() { session(*this).isTrialLevel = false; }

void playerscript::onFirstFrame() {
    isground = true;
    log(std::string("1(in start)_MENU.isTrialLevel === ") + boolText(session(*this).isTrialLevel));
    maincameraanim->play();
    isgroundvalue = 0.0f;
    session(*this).common.showBannerAds();
    session(*this).common.adLoad();
    // Must come before shipcolorset, which reaches the model through selectship.
    selectship = session(*this).script.pick().indexShips;
    shipselected = spaceship[static_cast<std::size_t>(selectship)];
    shipselected->getComponent<MeshRenderer>()->setMaterial(
        clrmaterial[static_cast<std::size_t>(session(*this).script.pick().indexcolor)]);
    shipselected->setActive(true);
    // The ends of a run set the time scale to 0, so a new run has to start it again.
    runtime().time().setTimeScale(1.0f);
    // Replaces the picked material with the pair's green-state one, but only on a model tagged
    // "green".
    shipcolorset();
    // Null until this line, which is why code that can run earlier tests rb first.
    rb = gameObject().getComponent<RigidBody>();
    cubecolorset();
    session(*this).objplayer = std::static_pointer_cast<playerscript>(shared_from_this());
    session(*this).scorecounter = 0.0f;
}

bool playerscript::firstLevelPanelUp() const { return panelinstruction->activeSelf() || paneltutorial->activeSelf(); }

void playerscript::onFrame() {
    timeScore();
    // Kept in place every frame, even while hidden, so a crash only has to switch it on.
    explosion->transform().setPosition(explosionpos->transform().position() + Vec3(0.0f, 5.0f, 0.0f));
    const Input& input = runtime().input();
    const bool panelUp = firstLevelPanelUp();
    if (input.keyDown(Key::C) && !panelUp) keyboardColourSwitch();
    // jumpKeyOnPanel_ still holds the previous frame's value here, so the release of a press begun
    // on a panel is kept out of the journal too.
    if (!panelUp && !jumpKeyOnPanel_) {
        if (input.keyDown(Key::Space)) journal.jumpPressed = true;
        if (input.keyUp(Key::Space)) noteJumpReleased();
    }
    // The panel's button clicks on the key's release, before this frame's physics
    // steps, so a press that began on a panel is followed until it is let go.
    jumpKeyOnPanel_ = input.key(Key::Space) && (panelUp || jumpKeyOnPanel_);
    isgamestart();
}

void playerscript::isgamestart() {
    // The exact comparison works because followplayer assigns 0 rather than counting down to it.
    if (session(*this).countdown != 0.0f) return;
    btnjump->setActive(true);
    btncolor->setActive(true);
    session(*this).gm->btnpause->setActive(!session(*this).isTrialLevel);
    cdgo->gameObject().setActive(false);
    // Scaled by game time, so the speed does not depend on the frame rate: at a MoveSpeed of 20, a
    // 0.02 s frame moves the ship 0.4 m.
    transform().translateLocal(kForward * (MoveSpeed * runtime().time().deltaTime()));
}

void playerscript::onPhysicsStep() {
    // click stays true while the button is held, so the latch limits it to one try. It closes even
    // if jumpup refuses in the air, and waitcall opens it again after the next contact.
    if (click && isgroundvalue == 0.0f) {
        jumpup();
        isgroundvalue = 1.0f;
    }
    const Input& input = runtime().input();
    const bool keyForShip = !jumpKeyOnPanel_ && !firstLevelPanelUp();
    // The key path tests the latch but does not close it; clearing isground is what keeps a held
    // key from pushing again on the next step.
    if (keyForShip && input.key(Key::Space) && isground && isgroundvalue == 0.0f) {
        impulse(1.0f, upspeed);
        isground = false;
        journal.tookOff = true;
    } else if (keyForShip && input.keyUp(Key::Space) && !isground) {
        impulse(-1.0f, downspeed);
    }
    // The rescue is tested last, so it is asked for only once the model is at -2 or lower.
    if (shipModel().transform().position().y <= -2.0f && !practiceRescues()) {
        log(std::string("2(in -2position)_MENU.isTrialLevel === ") + boolText(session(*this).isTrialLevel));
        noteEnd(RunEndCause::Fell);
        if (session(*this).isTrialLevel)
            trialEnd(*failsound);
        else
            fallEnd();
    }
    // A soft ceiling: from a height of 10 up, each step adds a downward push instead of clamping
    // the position.
    if (rb->position().y >= 10.0f) impulse(-1.0f, downspeed);
}

void playerscript::impulse(float direction, float scale) {
    // The time step is the physics step inside a physics step, the frame time from a button.
    rb->addRelativeImpulse(Vec3(0.0f, direction * scale * runtime().time().deltaTime(), 0.0f));
}

void playerscript::jumpup() {
    if (!isground) return;
    impulse(1.0f, upspeed);
    isground = false;
    journal.tookOff = true;
}

void playerscript::jumpdown() {
    impulse(-1.0f, downspeed);
    isground = true;
}

// Only records the press; the push itself comes from the next physics step, which reads click.
void playerscript::jump() {
    firesound->play();
    firesound->setVolume(1.0f);
    fog();
    click = true;
    journal.jumpPressed = true;
}

void playerscript::dejump() {
    firesound->setVolume(firesound->volume() - 1.0f);
    defog();
    // Has to come before jumpdown, whose downward push could end the rise that this looks for.
    noteJumpReleased();
    jumpdown();
    click = false;
}

void playerscript::noteJumpReleased() {
    if (journal.tookOff && rb && rb->velocity().y > 0.0f) journal.letGoRising = true;
}

void playerscript::setFlameLifetimes() {
    // Grows with the square of p: 2 at p = 1, 8 at p = 2. fog and defog must be called in pairs,
    // or the flame stays at the wrong size.
    const float lifetime = 2.0f * p * p;
    bigflame->getComponent<ParticleEmitter>()->startLifetime = lifetime;
    whiteflame->getComponent<ParticleEmitter>()->startLifetime = lifetime;
}

void playerscript::fog() {
    p += 1.0f;
    setFlameLifetimes();
}

void playerscript::defog() {
    p -= 1.0f;
    setFlameLifetimes();
}

void playerscript::waitcall() { isgroundvalue = 0.0f; }

void playerscript::instruction() {
    if (session(*this).selectedlevelnumber == 1) {
        panelinstruction->setActive(true);
    } else {
        maincameraanim->play();
        panelinstruction->setActive(false);
    }
}

void playerscript::waitinstructionclick() {
    panelinstruction->setActive(false);
    // On level 1 the second panel follows, and its button starts the countdown through
    // followplayer::tutorialpanel.
    if (session(*this).selectedlevelnumber == 1) paneltutorial->setActive(true);
}

}  // namespace cf::game
