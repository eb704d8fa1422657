#pragma once
// The physics world on Bullet: a discrete dynamics world with a dynamic AABB tree
// broadphase, the default collision configuration and the sequential impulse
// solver. Bullet types stay in bullet_world.cpp; components hold handles (slot
// index + generation), and a stale handle is ignored, never dereferenced.
//
// Bodies and colliders
// - A RigidBody is one Bullet body whose shape is made of every enabled BoxCollider
//   on its own object. Until one is enabled the body falls and moves but neither
//   touches anything nor turns. Its centre of mass is its object's origin, whatever
//   the boxes' centres; its inertia is that of the boxes' common bounding box.
// - A BoxCollider on an object without a RigidBody is a static box. So is one on a
//   child of a body's object: it follows the child's transform but is not part of
//   the body and gives it no contacts (objects where one is the other's ancestor
//   never collide; this is decided when their boxes begin to overlap).
// - Box half extents are size / 2 times |lossyScale|; `center` is a point in the
//   object's own (scaled) axes.
// - Dynamic bodies never sleep. A kinematic body is moved only by code; its
//   velocity is how far code moved it during the step; it pushes dynamic bodies and
//   neither touches static boxes nor other kinematic bodies. Made dynamic again, it
//   keeps the velocity of its last move.
// - A body's contacts use the RigidBody's friction and restitution; a static box
//   uses its BoxCollider's. A contact combines the two sides by multiplying them.
// - The components' fields (mass, flags, materials, sizes) are read again before
//   every step, so changing them at run time takes effect at the next step. A mass
//   at or below zero counts as kMinimumMass.
//
// One step (see step()): transforms moved by code are copied in (a body keeps its
// velocity), one Bullet step of exactly `seconds` runs without interpolation, the
// dynamic bodies' poses are written back to their transforms, then the step's
// contact events go to both objects of each touching pair.
// - Order: pairs by the creation of their older collision object, then of the
//   other; within a pair the older object's event first. The same every run.
// - Contact.point is the mean of the pair's touching points, halfway between the
//   two surfaces.
// - All events are collected before any is delivered; a receiver destroyed or
//   deactivated by an earlier handler of the same step gets nothing.
// - A body or collider leaving the world ends its pairs without an exit.
#include <memory>

#include "platform/physics.h"

namespace cf {

class BulletWorld final : public PhysicsWorld {
public:
    static constexpr float kMinimumMass = 1e-3f;    // kg
    static constexpr float kTouchDistance = 0.01f;  // m: contact points at most this far apart touch

    BulletWorld();
    ~BulletWorld() override;
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    void setGravity(Vec3 gravity) override;  // m/s², default (0, -9.81, 0)
    Vec3 gravity() const override;

    void step(float seconds, ContactSink& contacts) override;  // seconds <= 0 does nothing
    std::size_t bodyCount() const override;
    void forEachStepMotion(const std::function<void(RigidBody&, Vec3)>& visit) const override;
    std::size_t colliderCount() const override;  // every enabled BoxCollider, static or part of a body

    PhysicsHandle addBody(RigidBody& body) override;  // again while added: the same handle
    void removeBody(RigidBody& body) override;        // not added: nothing
    PhysicsHandle addCollider(BoxCollider& collider) override;
    void removeCollider(BoxCollider& collider) override;
    void applyImpulse(const RigidBody& body, Vec3 worldImpulse) override;  // N·s at the centre of mass
    Vec3 velocity(const RigidBody& body) const override;                   // m/s; zero when not added
    void setVelocity(RigidBody& body, Vec3 worldVelocity) override;

    // The pairs that touched in the last step.
    std::size_t touchingPairCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace cf
