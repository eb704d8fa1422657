/*
 * Keeps each node's position, rotation and scale relative to its parent and derives world values
 * on request. Nothing in world space is stored: each world read climbs the parent chain to the
 * root, so its cost grows with depth. World setters convert through the parent and end in the
 * local setters, which count the change on this node alone.
 */
#include "platform/transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

namespace cf {

void Transform::setParent(Transform* parent) {
    if (parent == parent_) return;
    detachFromParent();
    parent_ = parent;
    // The local values stay as they were, so under the new parent the node's world pose can jump.
    if (parent_) parent_->children_.push_back(this);
    ++changeCount_;
}

void Transform::detachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

void Transform::setLocalPosition(Vec3 p) {
    localPosition_ = p;
    ++changeCount_;
}

void Transform::setLocalRotation(Quat q) {
    localRotation_ = glm::normalize(q);
    ++changeCount_;
}

void Transform::setLocalScale(Vec3 s) {
    localScale_ = s;
    ++changeCount_;
}

Mat4 Transform::localToWorld() const {
    Mat4 local = glm::translate(Mat4{1.0f}, localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4{1.0f}, localScale_);
    return parent_ ? parent_->localToWorld() * local : local;
}

Vec3 Transform::position() const {
    if (!parent_) return localPosition_;
    // The node's own rotation and scale do not move its origin, so the parent's matrix is enough.
    // With an unrotated parent at x = 10 and scale 2, local x = 1 gives 12.
    return Vec3(parent_->localToWorld() * Vec4(localPosition_, 1.0f));
}

Quat Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

Vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

void Transform::setPosition(Vec3 world) {
    if (!parent_) {
        setLocalPosition(world);
        return;
    }
    setLocalPosition(Vec3(glm::inverse(parent_->localToWorld()) * Vec4(world, 1.0f)));
}

void Transform::setRotation(Quat world) {
    setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * world : world);
}

void Transform::translateLocal(Vec3 delta) { setLocalPosition(localPosition_ + localRotation_ * delta); }

void Transform::rotateWorld(Vec3 degrees) { setRotation(eulerDegreesToQuat(degrees) * rotation()); }

}  // namespace cf
