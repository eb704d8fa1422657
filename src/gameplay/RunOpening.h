#pragma once
// Opens each run once, on the chase camera's first frame: the ship's instruction
// step (the level-1 panel, or the camera sweep), then the camera's fade and
// countdown. Nothing else calls those two, so a run is opened exactly once.
#include "gameplay/followplayer.h"
#include "gameplay/playerscript.h"
#include "platform/component.h"
#include "platform/ref.h"

namespace cf::game {

class RunOpening : public Component {
public:
    Ref<playerscript> ship;
    Ref<followplayer> camera;

protected:
    void onFirstFrame() override;
};

}  // namespace cf::game
