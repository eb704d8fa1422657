#include "engine/loop/drawn_poses.h"

namespace cf {

DrawnPoses::DrawnPoses(const PhysicsWorld& physics, float pendingShare) {
    // `pendingShare` of the next step has gone by: the frame shows the pose that
    // share of the way from the last step's start to its end, one step behind.
    const float behind = 1.0f - pendingShare;
    if (!(behind > 0.0f)) return;
    physics.forEachStepMotion([&](RigidBody& body, Vec3 motion) {
        if (motion == Vec3{0.0f} || body.isDestroyed() || !body.gameObject().activeInHierarchy()) return;
        const Vec3 offset = -behind * motion;
        move(body.gameObject().shared(), offset);
        for (const auto& along : body.drawnAlong)
            if (auto object = along.lock(); object && !object->isDestroyed()) move(object, offset);
    });
}

DrawnPoses::~DrawnPoses() {
    // Last moved first: an object moved twice gets its first saved value back.
    for (auto it = moved_.rbegin(); it != moved_.rend(); ++it)
        it->object->transform().setLocalPosition(it->localPosition);
}

void DrawnPoses::move(const std::shared_ptr<GameObject>& object, Vec3 worldOffset) {
    Transform& tf = object->transform();
    moved_.push_back({object, tf.localPosition()});
    tf.setPosition(tf.position() + worldOffset);
}

}  // namespace cf
