// The ship's set-up, forward motion, jumps and the level-1 instruction panels.
#include "gameplay/GameManger.h"
#include "gameplay/PracticeRun.h"
#include "gameplay/followplayer.h"
#include "gameplay/playerscript.h"
#include "menu/_MENU.h"
#include "platform/game_time.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "state/commonfunction.h"

namespace cf::game {

void playerscript::resetClassValues() {
    objplayer.reset();
    adscounter = 0;
    scorecounter = 0.0f;
    calculationfactor = 0;
}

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
    if (!PracticeRun::practising()) {  // a practice counts for nothing, ads included
        ++adscounter;
        log("ads counter : " + std::to_string(adscounter));
    }
    followplayer::countdown = 3.0f;
    switch (_MENU::shipcolor) {
        case _MENU::ShipColor::BlackPurpule:
            ispurpleblack = true;
            setFlameColour(particlecolor[4]);
            break;
        case _MENU::ShipColor::BlueGreen:
            log("ground b");
            isbluegreen = true;
            setFlameColour(particlecolor[1]);
            break;
        case _MENU::ShipColor::RedOrange:
            log("ground a");
            isredorange = true;
            setFlameColour(particlecolor[3]);
            break;
    }
    whiteflame->setActive(isredorange);
    bigflame->setActive(!isredorange);
    enginesound->play();
}

void playerscript::onDisabled() { _MENU::isTrialLevel = false; }

void playerscript::onFirstFrame() {
    isground = true;
    log(std::string("1(in start)_MENU.isTrialLevel === ") + boolText(_MENU::isTrialLevel));
    maincameraanim->play();
    isgroundvalue = 0.0f;
    commonfunction::showBannerAds();
    commonfunction::adLoad();
    selectship = _MENU::script->indexShips;
    shipselected = spaceship[static_cast<std::size_t>(selectship)];
    shipselected->getComponent<MeshRenderer>()->setMaterial(
        clrmaterial[static_cast<std::size_t>(_MENU::script->indexcolor)]);
    shipselected->setActive(true);
    runtime().time().setTimeScale(1.0f);
    shipcolorset();
    rb = gameObject().getComponent<RigidBody>();
    cubecolorset();
    objplayer = std::static_pointer_cast<playerscript>(shared_from_this());
    scorecounter = 0.0f;
}

void playerscript::onFrame() {
    timeScore();
    explosion->transform().setPosition(explosionpos->transform().position() + Vec3(0.0f, 5.0f, 0.0f));
    if (runtime().input().keyDown(Key::C)) keyboardColourSwitch();
    isgamestart();
}

void playerscript::isgamestart() {
    if (followplayer::countdown != 0.0f) return;
    btnjump->setActive(true);
    btncolor->setActive(true);
    GameManger::gm->btnpause->setActive(!_MENU::isTrialLevel);
    cdgo->gameObject().setActive(false);
    transform().translateLocal(kForward * (MoveSpeed * runtime().time().deltaTime()));
}

void playerscript::onPhysicsStep() {
    if (click && isgroundvalue == 0.0f) {
        jumpup();
        isgroundvalue = 1.0f;
    }
    const Input& input = runtime().input();
    if (input.key(Key::Space) && isground && isgroundvalue == 0.0f) {
        impulse(1.0f, upspeed);
        isground = false;
    } else if (input.keyUp(Key::Space) && !isground) {
        impulse(-1.0f, downspeed);
    }
    if (shipModel().transform().position().y <= -2.0f && !practiceRescues()) {
        log(std::string("2(in -2position)_MENU.isTrialLevel === ") + boolText(_MENU::isTrialLevel));
        noteEnd(RunEndCause::Fell);
        if (_MENU::isTrialLevel)
            trialEnd(*failsound);
        else
            fallEnd();
    }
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
}

void playerscript::jumpdown() {
    impulse(-1.0f, downspeed);
    isground = true;
}

void playerscript::jump() {
    firesound->play();
    firesound->setVolume(1.0f);
    fog();
    click = true;
}

void playerscript::dejump() {
    firesound->setVolume(firesound->volume() - 1.0f);
    defog();
    jumpdown();
    click = false;
}

void playerscript::setFlameLifetimes() {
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
    if (GameManger::selectedlevelnumber == 1) {
        panelinstruction->setActive(true);
    } else {
        maincameraanim->play();
        panelinstruction->setActive(false);
    }
}

void playerscript::waitinstructionclick() {
    panelinstruction->setActive(false);
    if (GameManger::selectedlevelnumber == 1) paneltutorial->setActive(true);
}

}  // namespace cf::game
