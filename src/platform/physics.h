#pragma once
#include <functional>
#include <memory>
#include <vector>
// Rigid bodies, box colliders and contacts.
// - A RigidBody moves its object: after every physics step the body's pose is
//   written back to the transform; code that moves the transform (or a parent)
//   moves the body before the next step, keeping its velocity.
// - A BoxCollider on an object with a RigidBody is part of that body; on any other
//   object it is a static collider that follows its transform.
// - Contacts: after each step, every pair of colliders that touch is compared with
//   the pairs of the previous step: new pairs raise onContactEnter, continuing ones
//   onContactStay, vanished ones onContactExit, on the components of both objects.
//   Colliders of an inactive object are out of the world: they neither touch nor
//   raise events (a pair that vanishes that way raises no exit).
#include <cstdint>

#include "platform/component.h"
#include "platform/math.h"

namespace cf {

class GameObject;

struct Contact {
    GameObject* other;  // the object of the other collider
    Vec3 point;         // a world contact point
    Vec3 normal;        // world normal pointing from the other collider to this one
};

enum class ContactKind { Enter, Stay, Exit };

// Where a physics step's contact events go: the engine hands the step its object
// model, which calls the components' contact hooks.
class ContactSink {
public:
    virtual ~ContactSink() = default;
    // `self` is the object whose components hear of touching `contact.other`.
    virtual void contact(GameObject& self, ContactKind kind, const Contact& contact) = 0;
};

struct PhysicsHandle {
    std::uint32_t index = UINT32_MAX;
    std::uint32_t generation = 0;
    bool valid() const { return index != UINT32_MAX; }
};

class RigidBody final : public Component {
public:
    float mass = 1.0f;
    bool useGravity = true;
    bool isKinematic = false;          // moved by code only, pushes others
    glm::bvec3 freezeRotation{false};  // lock turning about world x, y, z
    float friction = 0.5f;
    float restitution = 0.0f;
    float linearDamping = 0.0f;
    float angularDamping = 0.05f;
    // Objects that code places from this body every frame (the camera that follows
    // it): drawn with the body's motion between physics steps, as the body is.
    std::vector<std::weak_ptr<GameObject>> drawnAlong;

    // An instant change of momentum along `localImpulse`, given in the body's own axes.
    void addRelativeImpulse(Vec3 localImpulse);
    void addImpulse(Vec3 worldImpulse);
    Vec3 velocity() const;
    void setVelocity(Vec3 worldVelocity);
    Vec3 position() const;  // the body's world position (its object's, between steps)

    PhysicsHandle handle() const { return handle_; }  // as the world handed it out; invalid while out of it

protected:
    void onEnabled() override;
    void onDisabled() override;
    void onDestroyed() override;

private:
    PhysicsHandle handle_;
};

class BoxCollider final : public Component {
public:
    Vec3 center{0.0f};  // in the object's own axes
    Vec3 size{1.0f};    // full edge lengths before the object's scale
    float friction = 0.5f;
    float restitution = 0.0f;
    // A static trigger: bodies pass through it, and its contacts are told as any
    // other's (set before the collider enters the world; ignored on a body's box).
    bool isTrigger = false;

    PhysicsHandle handle() const { return handle_; }  // as the world handed it out; invalid while out of it

protected:
    void onEnabled() override;
    void onDisabled() override;
    void onDestroyed() override;

private:
    PhysicsHandle handle_;
};

// The physics world behind the components. The engine owns one.
class PhysicsWorld {
public:
    virtual ~PhysicsWorld() = default;
    virtual void setGravity(Vec3 gravity) = 0;
    virtual Vec3 gravity() const = 0;

    // Engine side: one fixed step - sync moved transforms in, step, write poses back,
    // then tell `contacts` this step's contact events.
    virtual void step(float seconds, ContactSink& contacts) = 0;
    virtual std::size_t bodyCount() const = 0;
    virtual std::size_t colliderCount() const = 0;

    // Component side (called from the components' hooks). An add returns the handle
    // the component keeps from then on (the one it has when it is in the world
    // already); after a remove the component forgets its handle.
    virtual PhysicsHandle addBody(RigidBody& body) = 0;
    virtual void removeBody(RigidBody& body) = 0;
    virtual PhysicsHandle addCollider(BoxCollider& collider) = 0;
    virtual void removeCollider(BoxCollider& collider) = 0;
    virtual void applyImpulse(const RigidBody& body, Vec3 worldImpulse) = 0;
    virtual Vec3 velocity(const RigidBody& body) const = 0;
    virtual void setVelocity(RigidBody& body, Vec3 worldVelocity) = 0;
    // Engine side, for drawing between steps: each dynamic body in the world with
    // the world motion its last step gave it (from its pose as the step began, after
    // any move by code, to its pose after the step). A world that keeps none names none.
    virtual void forEachStepMotion(const std::function<void(RigidBody& body, Vec3 motion)>& visit) const {
        (void)visit;
    }
};

}  // namespace cf
