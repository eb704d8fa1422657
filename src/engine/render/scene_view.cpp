#include "engine/render/scene_view.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/game_object.h"

namespace cf {

namespace {

// World to GL eye space. GL's eye looks down -z with +x right; the game's camera
// looks down its +z with +x right, so the eye's z axis is mirrored: a right-handed
// look-at would put the world's +x on the left of the screen.
Mat4 viewMatrix(const Transform& eye) {
    const Mat4 eyeToWorld = glm::translate(Mat4{1.0f}, eye.position()) * glm::mat4_cast(eye.rotation());
    return glm::scale(Mat4{1.0f}, Vec3{1.0f, 1.0f, -1.0f}) * glm::inverse(eyeToWorld);
}

}  // namespace

SceneView sceneViewOf(const Camera& camera, Vec2 targetPixels) {
    const Transform& eye = camera.transform();
    const float aspect = targetPixels.x / targetPixels.y;
    const float nearPlane = std::max(camera.nearPlane, 1e-4f);
    const float farPlane = std::max(camera.farPlane, nearPlane * 1.001f);
    const Mat4 projection = glm::perspective(glm::radians(std::clamp(camera.fieldOfViewDegrees, 1.0f, 179.0f)), aspect,
                                             nearPlane, farPlane);
    SceneView view;
    view.viewProjection = projection * viewMatrix(eye);
    const Quat turn = eye.rotation();
    // The sky from the view's turn alone: where the eye stands does not change it.
    view.turnProjection =
        projection * glm::scale(Mat4{1.0f}, Vec3{1.0f, 1.0f, -1.0f}) * glm::mat4_cast(glm::inverse(turn));
    view.eye = eye.position();
    view.forward = turn * kForward;
    view.right = turn * kRight;
    view.up = turn * kUp;
    view.horizon = Vec3(camera.clearColor);
    view.fog = Vec2{camera.fogStart, camera.fogEnd};
    view.clouds = camera.skyClouds;
    return view;
}

std::array<Vec4, 6> frustumPlanes(const Mat4& viewProjection) {
    const Mat4 m = glm::transpose(viewProjection);  // rows of viewProjection as columns
    std::array<Vec4, 6> planes{m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
    for (Vec4& plane : planes) plane /= glm::length(Vec3(plane));
    return planes;
}

Mat4 cropTo(const Rect& window, Vec2 size) {
    const Vec2 low = window.min / size * 2.0f - 1.0f;  // the window's corners in normalized coordinates
    const Vec2 high = window.max / size * 2.0f - 1.0f;
    const Vec2 scale = 2.0f / (high - low);
    Mat4 crop{1.0f};
    crop[0][0] = scale.x;
    crop[1][1] = scale.y;
    crop[3][0] = -(high.x + low.x) / (high.x - low.x);  // times w: normalized x' = scale x + offset
    crop[3][1] = -(high.y + low.y) / (high.y - low.y);
    return crop;
}

bool sphereInView(const std::array<Vec4, 6>& planes, Vec3 centre, float radius) {
    for (const Vec4& plane : planes)
        if (glm::dot(Vec3(plane), centre) + plane.w < -radius) return false;
    return true;
}

}  // namespace cf
