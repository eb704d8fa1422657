// RigidBody: the component side of a body; the physics world does the work.
#include "platform/game_object.h"
#include "platform/physics.h"
#include "platform/runtime.h"
#include "platform/transform.h"

namespace cf {

void RigidBody::addRelativeImpulse(Vec3 localImpulse) { addImpulse(transform().rotation() * localImpulse); }

void RigidBody::addImpulse(Vec3 worldImpulse) { runtime().physics().applyImpulse(*this, worldImpulse); }

Vec3 RigidBody::velocity() const { return runtime().physics().velocity(*this); }

void RigidBody::setVelocity(Vec3 worldVelocity) { runtime().physics().setVelocity(*this, worldVelocity); }

// Between steps the transform holds the body's pose (written back after every step).
Vec3 RigidBody::position() const { return transform().position(); }

void RigidBody::onEnabled() { handle_ = runtime().physics().addBody(*this); }

void RigidBody::onDisabled() {
    runtime().physics().removeBody(*this);
    handle_ = {};
}

void RigidBody::onDestroyed() {
    runtime().physics().removeBody(*this);
    handle_ = {};
}

}  // namespace cf
