#pragma once
// How far along the track the run got, and which attempt at this level it is: the
// end panels show both, and the platform's run records keep the attempt count and
// the best share of each level. Trial runs count for nothing, as they save nothing.
#include <vector>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/ref.h"
#include "platform/ui.h"

namespace cf::game {

class playerscript;

class RunProgress : public Component {
public:
    Ref<playerscript> ship;
    std::vector<float> finishZ;  // by level index: z of the finish gate's near face
    float startZ = 0.0f;         // where the ship starts
    Ref<GameObject> gameOverPanel;
    Ref<GameObject> clearedPanel;
    Ref<Label> gameOverLabel;  // "TRACK 87%   ATTEMPT 4"
    Ref<Label> clearedLabel;

    int percent() const { return percent_; }  // 0..100 so far
    int attempt() const { return attempt_; }  // 0 for a trial run

protected:
    void onFirstFrame() override;
    void onFrame() override;

private:
    void finish(int percent, const Ref<Label>& label);

    int level_ = 0;
    int attempt_ = 0;
    int percent_ = 0;
    bool recorded_ = false;
};

}  // namespace cf::game
