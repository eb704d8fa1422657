// The run's opening fade, the start countdown, and the chase camera.
#include "gameplay/followplayer.h"

#include <cmath>

#include "gameplay/GameManger.h"
#include "gameplay/playerscript.h"
#include "platform/game_object.h"
#include "platform/game_time.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/tweens.h"

namespace cf::game {

const OperationTable& followplayer::operations() const {
    static const auto table = OperationTable::of<followplayer>(
        {{"Check", &followplayer::Check}, {"tutorialpanel", &followplayer::tutorialpanel}});
    return table;
}

void followplayer::onFirstFrame() { runtime().tweens().crossFadeAlpha(*imgFade, 0.0f, 0.1f); }

void followplayer::Check() {
    runtime().log().write("Start 3 2 1 Go..");
    runtime().tweens().crossFadeAlpha(*imgFade, 1.0f, 0.5f);
    startSequence(StartGame());
}

Sequence followplayer::StartGame() {
    co_await WaitSeconds{0.6f};
    follow();
    cdown->text = "";
    runtime().tweens().crossFadeAlpha(*imgFade, 0.0f, 0.5f);
    if (GameManger::selectedlevelnumber == 1)
        playerscript::objplayer->panelinstruction->setActive(true);  // the countdown waits for the tutorial
    else
        isCountDownStart = true;
}

void followplayer::tutorialpanel() {
    isCountDownStart = true;
    playerscript::objplayer->paneltutorial->setActive(false);
}

void followplayer::follow() { transform().setPosition(player->transform().position() + offset); }

void followplayer::onFrame() {
    if (isCountDownStart) {
        countdown -= runtime().time().deltaTime();
        if (countdown > 1.0f)
            cdown->text = std::to_string(std::lround(static_cast<double>(countdown)));
        else
            countdown = 0.0f;  // the run goes live: never below 0
        if (countdown == 0.0f) {
            countdown = 0.0f;
            isCountDownStart = false;
            cdown->text = " GO ";
            cdown->text = "";
        }
    }
    if (countdown == 0.0f) follow();
}

}  // namespace cf::game
