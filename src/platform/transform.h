#pragma once
// Position, rotation and scale of a scene object, relative to its parent.
// Every GameObject owns exactly one Transform; parent and children are links
// between objects of the same scene (or of the keep-alive set).
#include <vector>

#include "platform/math.h"

namespace cf {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }
    Transform* parent() const { return parent_; }
    const std::vector<Transform*>& children() const { return children_; }
    // Keeps the local values (the world pose changes with the new parent); nullptr makes a root.
    void setParent(Transform* parent);

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void setLocalPosition(Vec3 p);
    void setLocalRotation(Quat q);
    void setLocalScale(Vec3 s);
    Vec3 localEulerAngles() const { return quatToEulerDegrees(localRotation_); }
    void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(eulerDegreesToQuat(degrees)); }

    Vec3 position() const;  // world
    Quat rotation() const;  // world
    Vec3 lossyScale() const;
    void setPosition(Vec3 world);
    void setRotation(Quat world);
    Mat4 localToWorld() const;

    // Moves by `delta` expressed in this object's own axes (scaled by nothing).
    void translateLocal(Vec3 delta);
    // Turns by Euler degrees about the world axes.
    void rotateWorld(Vec3 degrees);

    Vec3 forward() const { return rotation() * kForward; }
    Vec3 up() const { return rotation() * kUp; }
    Vec3 right() const { return rotation() * kRight; }

    // Raised on every change of this transform's local values; physics uses it to
    // notice code that moved a body.
    unsigned changeCount() const { return changeCount_; }

private:
    friend class Scene;
    void detachFromParent();

    GameObject& owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{0.0f};
    Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localScale_{1.0f};
    unsigned changeCount_ = 0;
};

}  // namespace cf
