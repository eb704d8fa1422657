#pragma once
// The camera the scene is seen through: its object's transform is the eye.
#include <array>

#include "platform/component.h"
#include "platform/math.h"

namespace cf {

// A faint cloud of colour in the sky, fixed to the world's directions: its centre,
// the cosine of the angle from it where it has faded out, and the colour it adds
// at its centre (0..1 each way).
struct SkyCloud {
    Vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
    float edge = 1.0f;
    Vec3 tint{0.0f};
    bool operator==(const SkyCloud&) const = default;
};
using SkyClouds = std::array<SkyCloud, 2>;

// The night the game always had: violet ahead on the left, teal ahead on the right.
inline const SkyClouds kDefaultSkyClouds{{
    {glm::normalize(Vec3{-0.8f, 0.35f, 0.5f}), 0.66f, {0.16f, 0.05f, 0.20f}},
    {glm::normalize(Vec3{0.85f, 0.2f, 0.45f}), 0.72f, {0.02f, 0.12f, 0.16f}},
}};

class Camera final : public Component {
public:
    float fieldOfViewDegrees = 60.0f;  // vertical
    float nearPlane = 0.3f;
    float farPlane = 1000.0f;
    Color clearColor{0.02f, 0.02f, 0.06f, 1.0f};
    float fogStart = 60.0f;  // distance where fog begins; fog reaches clearColor at fogEnd
    float fogEnd = 250.0f;
    // The sky's clouds over the gradient from clearColor; fixed for a scene, so the
    // sky is worked out again only when they or the horizon change.
    SkyClouds skyClouds = kDefaultSkyClouds;
};

}  // namespace cf
