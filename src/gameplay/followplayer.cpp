// The run's opening fade, the start countdown, and the chase camera.
#include "gameplay/followplayer.h"

#include <algorithm>
#include <cmath>

#include "gameplay/GameManger.h"
#include "gameplay/playerscript.h"
#include "platform/game_object.h"
#include "platform/game_time.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/runtime.h"
#include "platform/tweens.h"
#include "state/game_session.h"

namespace cf::game {

// Carries a run from its opening fade to the live chase. Check darkens the screen and starts
// StartGame, which places the camera and raises isCountDownStart, except on level 1, where
// tutorialpanel raises it. onFrame then runs the class-wide countdown to exactly 0, the value
// playerscript also tests before it moves the ship, and from that frame on calls follow. follow
// reads the ship's endCause to add the crash shake or the fall view.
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
    if (session(*this).selectedlevelnumber == 1) {
        // The countdown waits for the tutorial. The opening showed the instruction
        // already; a player quick enough to be past it (or past both panels) within
        // the wait is not sent back to it.
        const playerscript& ship = *session(*this).objplayer;
        if (!tutorialPassed_ && !ship.paneltutorial->activeSelf()) ship.panelinstruction->setActive(true);
    } else {
        isCountDownStart = true;
    }
}

void followplayer::tutorialpanel() {
    tutorialPassed_ = true;
    isCountDownStart = true;
    session(*this).objplayer->paneltutorial->setActive(false);
}

// Two sines of unrelated rates per axis: a rattle without a random generator, so
// every run shakes the same.
Vec3 followplayer::shakeOffset(float t) {
    if (t < 0.0f || t >= kShakeSeconds) return Vec3{0.0f};
    const float fade = 1.0f - t / kShakeSeconds;
    // Squaring makes the shake die away quickly: at 0.225 s fade is 0.5 and the reach is 0.35 *
    // 0.25 = 0.0875 m.
    const float a = kShakeMetres * fade * fade;
    return a * Vec3{std::sin(71.0f * t) * 0.8f + std::sin(43.0f * t + 1.3f) * 0.2f,
                    std::sin(59.0f * t + 0.7f) * 0.7f + std::sin(31.0f * t) * 0.3f, 0.0f};
}

void followplayer::follow() {
    Vec3 shake{0.0f};
    if (const playerscript* ship = session(*this).objplayer.get()) {
        const RunEndCause cause = ship->endCause;
        if (shakeTime_ < 0.0f && (cause == RunEndCause::WrongColour || cause == RunEndCause::Obstacle))
            shakeTime_ = 0.0f;
        if (shakeTime_ >= 0.0f) {
            shake = shakeOffset(shakeTime_);
            shakeTime_ += runtime().time().unscaledDeltaTime();
        }
    }
    Vec3 lift{0.0f};
    if (const playerscript* ship = session(*this).objplayer.get(); ship && ship->endCause == RunEndCause::Fell) {
        if (fallTime_ < 0.0f) {
            fallTime_ = 0.0f;
            fallFromAngles_ = transform().localEulerAngles();
        }
        fallTime_ += runtime().time().unscaledDeltaTime();
        const float share = std::min(fallTime_ / kFallViewSeconds, 1.0f);
        const float eased = share * share * (3.0f - 2.0f * share);
        lift = kFallViewLift * eased;
        transform().setLocalEulerAngles(fallFromAngles_ + Vec3{kFallViewTilt * eased, 0.0f, 0.0f});
    }
    transform().setPosition(player->transform().position() + offset + shake + lift);
}

void followplayer::onFrame() {
    if (isCountDownStart) {
        session(*this).countdown -= runtime().time().deltaTime();
        if (session(*this).countdown > 1.0f)
            cdown->text = std::to_string(std::lround(static_cast<double>(session(*this).countdown)));
        else
            session(*this).countdown = 0.0f;  // the run goes live: never below 0
        if (session(*this).countdown == 0.0f) {
            session(*this).countdown = 0.0f;
            isCountDownStart = false;
            cdown->text = " GO ";
            cdown->text = "";
        }
    }
    const bool following = session(*this).countdown == 0.0f;
    if (following) follow();
    drawAlongTheShip(following);
}

// Placed from the ship this frame, the camera is drawn with the ship's motion
// between physics steps, as the ship is: the ship holds still on the screen while
// the world passes evenly. Standing still (the opening, the count), it is not.
void followplayer::drawAlongTheShip(bool along) {
    if (along == drawnAlong_ || !player) return;
    RigidBody* body = player->getComponent<RigidBody>();
    if (!body) return;
    drawnAlong_ = along;
    auto& list = body->drawnAlong;
    const GameObject* self = &gameObject();
    std::erase_if(list, [&](const std::weak_ptr<GameObject>& o) {
        const auto object = o.lock();
        return !object || object.get() == self;
    });
    if (along) list.push_back(gameObject().shared());
}

}  // namespace cf::game
