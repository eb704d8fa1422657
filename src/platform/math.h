#pragma once
// Vector types of the whole game. World axes: +x right, +y up, +z forward.
// Angles in the game's data are Euler degrees applied z, then x, then y
// (roll, pitch, yaw), the usual order of 3D game engines.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace cf {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
using Color = glm::vec4;  // red, green, blue, alpha in 0..1

inline constexpr Vec3 kForward{0.0f, 0.0f, 1.0f};
inline constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 kRight{1.0f, 0.0f, 0.0f};

Quat eulerDegreesToQuat(Vec3 degrees);  // z, then x, then y
Vec3 quatToEulerDegrees(Quat q);        // inverse of the above, each angle in [0, 360)
// True when two rotations turn every vector the same way (q and -q are equal).
bool sameRotation(Quat a, Quat b, float tolerance = 1e-4f);

}  // namespace cf
