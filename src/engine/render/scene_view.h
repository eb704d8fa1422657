#pragma once
// The camera's view as matrices and planes, and the view volume cut down to a
// window of the target: the arithmetic the front end culls with.
#include <array>

#include "engine/render/frame_list.h"
#include "platform/camera.h"

namespace cf {

// The view of `camera` (its object's transform) over a target of `targetPixels`.
SceneView sceneViewOf(const Camera& camera, Vec2 targetPixels);

// The six planes of the view volume of `viewProjection`, world space, normals
// inwards and of unit length: a point p is inside when dot(plane.xyz, p) + plane.w
// >= 0 for all six.
std::array<Vec4, 6> frustumPlanes(const Mat4& viewProjection);

// Clip space to the clip space of the pixels `window` alone (y up) of a target of
// `size` pixels: what lands in the window lands inside the view volume of the
// result, so its planes cut the view down to what the window shows.
Mat4 cropTo(const Rect& window, Vec2 size);

// False only when the sphere lies wholly outside one of the planes.
bool sphereInView(const std::array<Vec4, 6>& planes, Vec3 centre, float radius);

}  // namespace cf
