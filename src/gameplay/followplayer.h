#pragma once
// The chase camera of "Gameplay": opens the run with a fade, runs the start
// countdown that gates the whole run, then follows the ship at a fixed offset.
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

    static inline float countdown = 3.0f;  // exactly 0 once the run is live
    static void resetClassValues() { countdown = 3.0f; }

    void Check();          // the run's opening: fade to black, then StartGame
    void tutorialpanel();  // the level-1 tutorial's button: starts the countdown

    bool countingDown() const { return isCountDownStart; }
    const OperationTable& operations() const override;

protected:
    void onFirstFrame() override;
    void onFrame() override;

private:
    Sequence StartGame();
    void follow();
    bool isCountDownStart = false;
};

}  // namespace cf::game
