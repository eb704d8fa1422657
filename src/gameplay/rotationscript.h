#pragma once
// Decoration for scene props: bobs the object between where it stands and a target
// local position, and keeps turning it, both as endless tweens started on the first
// frame. After that the tween facility drives the object.
#include "platform/component.h"

namespace cf::game {

class rotationscript : public Component {
public:
    float axisX = 0.0f, axisY = 0.0f, axisZ = 0.0f;     // target local position of the bob
    float raxisX = 0.0f, raxisY = 0.0f, raxisZ = 0.0f;  // turn per loop, degrees about x, y, z
    float speed = 0.0f;                                 // seconds for one leg of the bob
    float rspeed = 0.0f;                                // seconds for one loop of the turn
    bool isRotate = false;
    bool isMove = false;

protected:
    void onFirstFrame() override;
};

}  // namespace cf::game
