#pragma once
// A practice run: the level flies with checkpoints, and a crash or a fall takes the
// ship back to the last checkpoint it passed at once, with its colour for the block
// there and the music going on. It saves nothing: no points, no locks, no report, no
// ad counter, no attempt, no star (a trial run saves nothing either). The HUD says
// PRACTICE with the best share of the track reached in practice this session; the
// finish ends it on the trial's panel, which then reads as the end of a practice.
#include <vector>

#include "content/practice_checkpoints.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/ref.h"
#include "platform/runtime.h"
#include "platform/ui.h"

namespace cf::game {

class playerscript;

class PracticeRun : public Component {
public:
    // Whether the run that starts now on the engine of `runtime` is a practice: the
    // session's choice (isPracticeRun), and no trial.
    static bool practising(const Runtime& runtime);

    // Scene values.
    Ref<playerscript> ship;
    std::vector<std::vector<Checkpoint>> checkpointsByLevel;  // level L at index L - 1
    std::vector<std::vector<Ref<GameObject>>> gatesByLevel;   // the gates shown at them, the start's excepted
    std::vector<float> finishZ;                               // by level index
    float startZ = 0.0f;
    Ref<Label> hudLabel;       // "PRACTICE   BEST 45%"
    Ref<GameObject> endPanel;  // the trial panel, which a practice's finish shows
    Ref<Label> endTitle;       // its title and body, rewritten for a practice
    Ref<Label> endBody;
    Ref<GameObject> gameOverButton;  // "btnPractice" on the game-over card

    // Called where the run would end by a crash or a fall: in a practice the ship
    // is put back at the last checkpoint it passed and the run goes on (true).
    bool rescue();
    bool active() const { return active_; }
    int restarts() const { return restarts_; }
    // The checkpoint a crash at `z` goes back to; null outside a practice.
    const Checkpoint* checkpointBefore(float z) const;

    // Operation: the game-over card's button, the same level again as a practice.
    void practicelevel();
    const OperationTable& operations() const override;

protected:
    void onFirstFrame() override;
    void onFrame() override;

private:
    const std::vector<Checkpoint>* checkpoints() const;
    void showLabel();

    int level_ = 0;
    bool active_ = false;
    int restarts_ = 0;
    int shownBest_ = -1;
};

}  // namespace cf::game
