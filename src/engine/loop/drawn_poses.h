#pragma once
// Poses for the drawing between physics steps. Bodies move on the steps, frames
// come at the display's rate: drawn where the last step left them, a body would
// stand still in some frames and jump in the next. For the one draw this is made
// for, each active dynamic body's object (and what is drawn along with it) is
// drawn on the line between its last two step poses, as far along it as the game's
// time stands into the next step (one step behind the rules, evenly); the destructor puts back every local position it
// changed, exactly. The rules never see these poses: they stay on the steps.
#include <memory>
#include <vector>

#include "platform/game_object.h"
#include "platform/physics.h"

namespace cf {

class DrawnPoses {
public:
    // `pendingShare`: FrameClock::pendingStepShare, 0 (just stepped: drawn at the
    // step's start) to 1 (drawn where the step left it).
    DrawnPoses(const PhysicsWorld& physics, float pendingShare);
    ~DrawnPoses();
    DrawnPoses(const DrawnPoses&) = delete;
    DrawnPoses& operator=(const DrawnPoses&) = delete;

private:
    struct Moved {
        std::shared_ptr<GameObject> object;
        Vec3 localPosition;
    };
    void move(const std::shared_ptr<GameObject>& object, Vec3 worldOffset);
    std::vector<Moved> moved_;
};

}  // namespace cf
