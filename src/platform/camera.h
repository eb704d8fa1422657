#pragma once
// The camera the scene is seen through: its object's transform is the eye.
#include "platform/component.h"
#include "platform/math.h"

namespace cf {

class Camera final : public Component {
public:
    float fieldOfViewDegrees = 60.0f;  // vertical
    float nearPlane = 0.3f;
    float farPlane = 1000.0f;
    Color clearColor{0.02f, 0.02f, 0.06f, 1.0f};
    float fogStart = 60.0f;  // distance where fog begins; fog reaches clearColor at fogEnd
    float fogEnd = 250.0f;
};

}  // namespace cf
