#pragma once
// The chase camera of "Gameplay": opens the run with a fade, runs the start
// countdown that gates the whole run, then follows the ship at a fixed offset.
// A crash (wrong colour or an obstacle) shakes it for kShakeSeconds of real time;
// after a fall it rises and tilts down over kFallViewSeconds of real time, so the
// ship's drop below the track's edge stays in view.
#include "platform/component.h"
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/sequence.h"
#include "platform/ui.h"

namespace cf::game {

class followplayer : public Component {
public:
    Ref<GameObject> player;  // the ship followed
    Vec3 offset{0.0f};
    Ref<Label> cdown;
    Ref<Image> imgFade;

    void Check();          // the run's opening: fade to black, then StartGame
    void tutorialpanel();  // the level-1 tutorial's button: starts the countdown

    bool countingDown() const { return isCountDownStart; }

    static constexpr float kShakeSeconds = 0.45f;
    static constexpr float kShakeMetres = 0.35f;  // at the shake's start, dying away
    // The shake's offset `t` seconds into it (zero from kShakeSeconds on).
    static Vec3 shakeOffset(float t);
    static constexpr float kFallViewSeconds = 0.35f;
    static constexpr Vec3 kFallViewLift{0.0f, 4.0f, 4.0f};  // m, added to the offset: up, over the gap
    static constexpr float kFallViewTilt = 35.0f;           // degrees more pitch, looking down into it
    const OperationTable& operations() const override;

protected:
    void onFirstFrame() override;
    void onFrame() override;

private:
    Sequence StartGame();
    void follow();
    void drawAlongTheShip(bool along);
    bool drawnAlong_ = false;
    bool isCountDownStart = false;
    bool tutorialPassed_ = false;  // level 1's READY? panel was closed this run
    float shakeTime_ = -1.0f;      // real seconds into the crash's shake; < 0: none yet
    float fallTime_ = -1.0f;       // real seconds into the fall's view; < 0: none yet
    Vec3 fallFromAngles_{0.0f};
};

}  // namespace cf::game
