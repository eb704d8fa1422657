#pragma once
// How the ends of a run are shown, from what the run already does (the rules,
// their timing and the time scale stay the run's own):
//   - the game-over card names the cause and a hint, as soon as the run records it;
//   - a fall: the run stops time and opens the game-over panel at once; this keeps
//     the panel below the screen for kFallSeconds of real time while a copy of the
//     ship drops and tumbles from where the ship was hidden, then slides it up;
//   - a clear: stars fall over the cleared card and its points count up.
#include <vector>

#include "gameplay/playerscript.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/ref.h"
#include "platform/ui.h"

namespace cf::game {

class RunEndShow : public Component {
public:
    Ref<playerscript> ship;
    Ref<GameObject> gameOverPanel;
    Ref<GameObject> clearedPanel;
    Ref<Label> cause;  // on the game-over card
    Ref<Label> hint;
    Ref<Label> points;                      // on the cleared card: "+N POINTS"
    Ref<GameObject> fallingShip;            // a MeshRenderer, hidden until a fall
    std::vector<Ref<RectTransform>> stars;  // on the cleared panel, above its card
    float gravity = 0.0f;                   // m/s^2, as the run's

    static constexpr float kFallSeconds = 0.9f;    // real time the ship is seen dropping
    static constexpr float kSlideSeconds = 0.25f;  // the panel rising into place after it
    static constexpr float kCountSeconds = 1.2f;   // the points counting up
    static constexpr float kPanelBelow = -900.0f;  // canvas units: wholly below the screen

protected:
    void onFrame() override;

private:
    void startFall();
    void showFall(float t);
    void showClear(float t);
    RunEndCause shownCause_ = RunEndCause::None;
    bool fallStarted_ = false;
    bool clearStarted_ = false;
    float fallTime_ = 0.0f;
    float clearTime_ = 0.0f;
    Vec3 fallFrom_{0.0f};
    Vec3 fallVelocity_{0.0f};
};

}  // namespace cf::game
