// Endless bob and turn of a prop, handed to the tween facility on the first frame.
#include "gameplay/rotationscript.h"

#include "platform/game_object.h"
#include "platform/runtime.h"
#include "platform/tweens.h"

namespace cf::game {

void rotationscript::onFirstFrame() {
    Tweens& tweens = runtime().tweens();
    if (isMove) {
        // Yoyo: there and back again, forever, at constant speed.
        const TweenHandle move = tweens.moveLocalTo(gameObject(), {axisX, axisY, axisZ}, speed);
        tweens.setLoops(move, -1, LoopType::Yoyo);
        tweens.setEase(move, Ease::Linear);
    }
    if (isRotate) {
        // Incremental: each loop adds the same turn, so the prop never turns back.
        const TweenHandle turn = tweens.rotateLocalTo(gameObject(), {raxisX, raxisY, raxisZ}, rspeed);
        tweens.setLoops(turn, -1, LoopType::Incremental);
        tweens.setEase(turn, Ease::Linear);
    }
}

}  // namespace cf::game
