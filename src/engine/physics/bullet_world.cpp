#include "engine/physics/bullet_world.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cassert>
#include <unordered_map>
#include <vector>

#include "engine/core/slot_pool.h"
#include "engine/physics/contact_tracker.h"
#include "engine/physics/pose_stamp.h"
#include "platform/game_object.h"
#include "platform/runtime.h"
#include "platform/transform.h"

namespace cf {

// Not an anonymous namespace: BulletWorld::Impl holds its types, and a class of
// cf may not hold types of no linkage where it is compiled in a batch (unity).
namespace bullet_world_parts {

constexpr std::uint32_t kNoBody = UINT32_MAX;
// Stored in btCollisionObject::userIndex2 to tell which pool userIndex points into.
constexpr int kBodyKind = 1;
constexpr int kStaticKind = 2;
constexpr float kMinimumHalfExtent = 0.001f;  // m: a flat box still has some thickness
constexpr float kBoxMargin = 0.04f;           // m: Bullet's default, inside the box's faces

btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
btQuaternion toBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
Vec3 toVec3(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
Quat toQuat(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

// The component fields a body was last set up from.
struct BodySettings {
    float mass = 0.0f;
    bool useGravity = false;
    bool isKinematic = false;
    glm::bvec3 freezeRotation{false};
    float friction = 0.0f;
    float restitution = 0.0f;
    float linearDamping = 0.0f;
    float angularDamping = 0.0f;
    bool operator==(const BodySettings&) const = default;
};

BodySettings settingsOf(const RigidBody& body) {
    return {body.mass,     body.useGravity,  body.isKinematic,   body.freezeRotation,
            body.friction, body.restitution, body.linearDamping, body.angularDamping};
}

// What a box shape was built from: the collider's size and centre and its object's scale.
struct BoxBuild {
    Vec3 size{0.0f};
    Vec3 center{0.0f};
    Vec3 scale{0.0f};
    bool operator==(const BoxBuild&) const = default;
};

BoxBuild buildOf(const BoxCollider& collider) {
    return {collider.size, collider.center, collider.gameObject().transform().lossyScale()};
}

std::unique_ptr<btBoxShape> makeBox(const BoxBuild& build) {
    const Vec3 half = glm::max(glm::abs(build.size * build.scale) * 0.5f, Vec3(kMinimumHalfExtent));
    auto box = std::make_unique<btBoxShape>(toBt(half));
    // setMargin keeps the outer faces where they are; a thin box needs a thinner margin.
    box->setMargin(std::min(kBoxMargin, 0.5f * std::min({half.x, half.y, half.z})));
    return box;
}

// True when `a` is `b` or one of its ancestors.
bool isSelfOrAncestor(const GameObject* a, const GameObject* b) {
    for (const Transform* t = &b->transform(); t != nullptr; t = t->parent())
        if (&t->gameObject() == a) return true;
    return false;
}

const GameObject* objectOf(const btBroadphaseProxy* proxy) {
    const auto* collisionObject = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return static_cast<const GameObject*>(collisionObject->getUserPointer());
}

// Bullet's group and mask test, plus: an object never collides with its own
// descendants (a static box on a child of the ship must not hold the ship up).
struct HierarchyFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if ((p0->m_collisionFilterGroup & p1->m_collisionFilterMask) == 0) return false;
        if ((p1->m_collisionFilterGroup & p0->m_collisionFilterMask) == 0) return false;
        const GameObject* a = objectOf(p0);
        const GameObject* b = objectOf(p1);
        return !isSelfOrAncestor(a, b) && !isSelfOrAncestor(b, a);
    }
};

struct BodySlot {
    bool inUse = false;
    std::uint32_t generation = 0;
    RigidBody* component = nullptr;          // alive while added: its disable/destroy hook removes it
    std::uint64_t serial = 0;                // contact pair id
    std::unique_ptr<btCompoundShape> shape;  // children are the collider slots' boxes
    std::unique_ptr<btRigidBody> body;
    std::vector<std::uint32_t> colliders;  // collider slots, in the order they were enabled
    BodySettings applied;
    Vec3 gravity{0.0f};         // the acceleration last given to Bullet
    Vec3 builtScale{0.0f};      // the object's lossyScale the children were placed with
    Vec3 syncedPosition{0.0f};  // the world pose last read from or written to the transform
    Quat syncedRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 stepStart{0.0f};   // where the last step began (after any move by code)
    Vec3 stepMotion{0.0f};  // what that step moved it; zero until it took part in one
};

struct ColliderSlot {
    bool inUse = false;
    std::uint32_t generation = 0;
    BoxCollider* component = nullptr;  // alive while added
    std::uint32_t body = kNoBody;      // the body slot it is part of, or a static box
    std::unique_ptr<btBoxShape> shape;
    BoxBuild built;
    // Static boxes only.
    std::uint64_t serial = 0;
    std::unique_ptr<btCollisionObject> object;
    Vec3 syncedPosition{0.0f};
    Quat syncedRotation{1.0f, 0.0f, 0.0f, 0.0f};
    PoseStamp syncedStamp;  // the transform chain as of syncedPosition and syncedRotation
    float friction = 0.0f;
    float restitution = 0.0f;
};

// One delivery of a contact event; the shared pointers keep both objects readable
// while handlers destroy things.
struct Delivery {
    std::shared_ptr<GameObject> self;
    std::shared_ptr<GameObject> other;
    ContactKind kind;
    Vec3 point;
    Vec3 normal;
};

ContactKind kindOf(ContactPhase phase) {
    switch (phase) {
        case ContactPhase::Enter:
            return ContactKind::Enter;
        case ContactPhase::Stay:
            return ContactKind::Stay;
        case ContactPhase::Exit:
            return ContactKind::Exit;
    }
    return ContactKind::Stay;
}

}  // namespace bullet_world_parts
using namespace bullet_world_parts;

struct BulletWorld::Impl {
    Impl() {
        world.getPairCache()->setOverlapFilterCallback(&filter);
        world.setGravity(toBt(gravity));
        // Static boxes only move when code moves them; their bounds are refreshed then.
        world.setForceUpdateAllAabbs(false);
    }

    ~Impl() {
        for (std::uint32_t i = 0; i < bodies.capacity(); ++i)
            if (bodies[i].inUse) world.removeRigidBody(bodies[i].body.get());
        for (std::uint32_t i = 0; i < colliders.capacity(); ++i)
            if (colliders[i].inUse && colliders[i].object) world.removeCollisionObject(colliders[i].object.get());
    }

    void addBody(RigidBody& component, PhysicsHandle& handle);
    void removeBody(PhysicsHandle& handle);
    void addCollider(BoxCollider& component, PhysicsHandle& handle);
    void removeCollider(PhysicsHandle& handle);
    void step(float seconds, ContactSink& contacts);

    void applySettings(BodySlot& b, const BodySettings& settings, bool inWorld);
    void applyMass(BodySlot& b);
    void applyGravity(BodySlot& b);
    void rebuildCompound(BodySlot& b);
    void refreshSettings(BodySlot& b) {
        const BodySettings settings = settingsOf(*b.component);
        if (!(settings == b.applied)) applySettings(b, settings, true);
    }
    void makeStatic(std::uint32_t index);
    void insertStatic(ColliderSlot& c);
    void removeStatic(ColliderSlot& c);
    void placeStatic(ColliderSlot& c);
    void syncIn();
    void syncMaterial(ColliderSlot& c);  // a static box's friction and restitution
    void writeBack();
    void collectContacts();
    void deliverContacts(ContactSink& contacts);
    std::uint64_t serialOf(const btCollisionObject* object) {
        const auto index = static_cast<std::uint32_t>(object->getUserIndex());
        return object->getUserIndex2() == kBodyKind ? bodies[index].serial : colliders[index].serial;
    }

    Vec3 gravity{0.0f, -9.81f, 0.0f};

    // Declared so that the world goes before what it uses.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    HierarchyFilter filter;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};

    // The world holds pointers into these; ~Impl takes them out first.
    SlotPool<BodySlot, PhysicsHandle> bodies;
    SlotPool<ColliderSlot, PhysicsHandle> colliders;

    std::uint64_t nextSerial = 1;
    std::unordered_map<std::uint64_t, GameObject*> objectsBySerial;
    ContactTracker tracker;
    std::vector<PairTouch> touches;     // scratch, reused every step
    std::vector<PairEvent> pairEvents;  // scratch
    std::vector<Delivery> deliveries;   // scratch
};

void BulletWorld::Impl::addBody(RigidBody& component, PhysicsHandle& handle) {
    if (bodies.find(handle)) return;
    handle = bodies.acquire();
    const std::uint32_t index = handle.index;
    BodySlot& b = bodies[index];
    GameObject& object = component.gameObject();
    b.component = &component;
    b.serial = nextSerial++;
    b.shape = std::make_unique<btCompoundShape>();
    b.body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(1.0f, nullptr, b.shape.get()));
    b.body->setUserPointer(&object);
    b.body->setUserIndex(static_cast<int>(index));
    b.body->setUserIndex2(kBodyKind);

    const Transform& tf = object.transform();
    b.syncedPosition = tf.position();
    b.syncedRotation = tf.rotation();
    const btTransform pose(toBt(b.syncedRotation), toBt(b.syncedPosition));
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);

    // Boxes already enabled on this object were static until now; they become part of the body.
    for (std::uint32_t ci = 0; ci < colliders.capacity(); ++ci) {
        ColliderSlot& c = colliders[ci];
        if (!c.inUse || c.body != kNoBody || &c.component->gameObject() != &object) continue;
        removeStatic(c);
        c.body = index;
        b.colliders.push_back(ci);
    }
    rebuildCompound(b);
    BodySettings settings = settingsOf(component);
    applySettings(b, settings, false);
    world.addRigidBody(b.body.get());
    objectsBySerial[b.serial] = &object;
}

void BulletWorld::Impl::removeBody(PhysicsHandle& handle) {
    BodySlot* b = bodies.find(handle);
    const std::uint32_t index = handle.index;
    handle = {};
    if (!b) return;
    world.removeRigidBody(b->body.get());
    tracker.forget(b->serial);
    objectsBySerial.erase(b->serial);
    const std::vector<std::uint32_t> orphans = std::move(b->colliders);
    bodies.release(index);
    // Boxes that stay enabled without their body are static boxes again.
    for (std::uint32_t ci : orphans) {
        colliders[ci].body = kNoBody;
        makeStatic(ci);
    }
}

void BulletWorld::Impl::addCollider(BoxCollider& component, PhysicsHandle& handle) {
    if (colliders.find(handle)) return;
    handle = colliders.acquire();
    const std::uint32_t index = handle.index;
    ColliderSlot& c = colliders[index];
    c.component = &component;
    const RigidBody* rigidBody = component.gameObject().getComponent<RigidBody>();
    BodySlot* owner = rigidBody ? bodies.find(rigidBody->handle()) : nullptr;
    if (owner) {
        c.body = rigidBody->handle().index;
        owner->colliders.push_back(index);
        rebuildCompound(*owner);
        applyMass(*owner);
    } else {
        makeStatic(index);
    }
}

void BulletWorld::Impl::removeCollider(PhysicsHandle& handle) {
    ColliderSlot* c = colliders.find(handle);
    const std::uint32_t index = handle.index;
    handle = {};
    if (!c) return;
    if (c->body != kNoBody) {
        BodySlot& b = bodies[c->body];
        std::erase(b.colliders, index);
        rebuildCompound(b);  // before the box goes away with the slot
        applyMass(b);
    } else {
        removeStatic(*c);
    }
    colliders.release(index);
}

void BulletWorld::Impl::applySettings(BodySlot& b, const BodySettings& settings, bool inWorld) {
    const bool reinsert = inWorld && settings.isKinematic != b.applied.isKinematic;
    // Bullet picks a body's collision group when it is added, by whether it is kinematic.
    if (reinsert) world.removeRigidBody(b.body.get());
    b.applied = settings;

    int flags = b.body->getCollisionFlags();
    if (settings.isKinematic)
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    else
        flags &= ~btCollisionObject::CF_KINEMATIC_OBJECT;
    b.body->setCollisionFlags(flags);
    // Gravity is set per body; the world's setGravity must not overwrite it.
    b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    applyMass(b);
    b.body->setDamping(settings.linearDamping, settings.angularDamping);
    b.body->setFriction(settings.friction);
    b.body->setRestitution(settings.restitution);
    const btVector3 angularFactor(settings.freezeRotation.x ? 0.0f : 1.0f, settings.freezeRotation.y ? 0.0f : 1.0f,
                                  settings.freezeRotation.z ? 0.0f : 1.0f);
    b.body->setAngularFactor(angularFactor);
    b.body->setAngularVelocity(b.body->getAngularVelocity() * angularFactor);
    // The ship must never fall asleep on the track, and a kinematic body must keep pushing.
    b.body->forceActivationState(DISABLE_DEACTIVATION);
    if (reinsert) world.addRigidBody(b.body.get());
}

void BulletWorld::Impl::applyMass(BodySlot& b) {
    if (b.applied.isKinematic) {
        b.body->setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
    } else {
        const float mass = std::max(b.applied.mass, kMinimumMass);
        btVector3 inertia(0.0f, 0.0f, 0.0f);
        if (b.shape->getNumChildShapes() > 0) b.shape->calculateLocalInertia(mass, inertia);
        b.body->setMassProps(mass, inertia);
    }
    b.body->updateInertiaTensor();
    applyGravity(b);
}

void BulletWorld::Impl::applyGravity(BodySlot& b) {
    b.gravity = b.applied.useGravity && !b.applied.isKinematic ? gravity : Vec3(0.0f);
    b.body->setGravity(toBt(b.gravity));
}

void BulletWorld::Impl::rebuildCompound(BodySlot& b) {
    while (b.shape->getNumChildShapes() > 0) b.shape->removeChildShapeByIndex(b.shape->getNumChildShapes() - 1);
    b.builtScale = b.component->gameObject().transform().lossyScale();
    for (std::uint32_t ci : b.colliders) {
        ColliderSlot& c = colliders[ci];
        const BoxBuild build = buildOf(*c.component);
        if (!c.shape || !(build == c.built)) {
            c.shape = makeBox(build);
            c.built = build;
        }
        const btTransform local(btQuaternion::getIdentity(), toBt(build.center * build.scale));
        b.shape->addChildShape(local, c.shape.get());
    }
}

void BulletWorld::Impl::makeStatic(std::uint32_t index) {
    ColliderSlot& c = colliders[index];
    GameObject& object = c.component->gameObject();
    const BoxBuild build = buildOf(*c.component);
    if (!c.shape || !(build == c.built)) {
        c.shape = makeBox(build);
        c.built = build;
    }
    c.object = std::make_unique<btCollisionObject>();
    c.object->setCollisionShape(c.shape.get());
    c.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                (c.component->isTrigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    c.object->setUserPointer(&object);
    c.object->setUserIndex(static_cast<int>(index));
    c.object->setUserIndex2(kStaticKind);
    c.friction = c.component->friction;
    c.restitution = c.component->restitution;
    c.object->setFriction(c.friction);
    c.object->setRestitution(c.restitution);
    c.syncedPosition = object.transform().position();
    c.syncedRotation = object.transform().rotation();
    c.syncedStamp.stamp(object.transform());  // a reused slot must not match its last box's chain
    placeStatic(c);
    insertStatic(c);
    c.serial = nextSerial++;
    objectsBySerial[c.serial] = &object;
}

void BulletWorld::Impl::insertStatic(ColliderSlot& c) {
    world.addCollisionObject(c.object.get(), btBroadphaseProxy::StaticFilter,
                             btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    // Not active, so the world leaves its bounds alone each step (placeStatic's
    // callers refresh them). It still collides: one active side is enough.
    c.object->forceActivationState(ISLAND_SLEEPING);
}

void BulletWorld::Impl::removeStatic(ColliderSlot& c) {
    if (!c.object) return;
    world.removeCollisionObject(c.object.get());
    tracker.forget(c.serial);
    objectsBySerial.erase(c.serial);
    c.object.reset();
    c.serial = 0;
}

// Puts the static box at its object's synced pose, the centre offset in the object's scaled axes.
void BulletWorld::Impl::placeStatic(ColliderSlot& c) {
    const Vec3 centre = c.syncedPosition + c.syncedRotation * (c.built.center * c.built.scale);
    c.object->setWorldTransform(btTransform(toBt(c.syncedRotation), toBt(centre)));
}

void BulletWorld::Impl::syncIn() {
    for (std::uint32_t i = 0; i < bodies.capacity(); ++i) {
        BodySlot& b = bodies[i];
        if (!b.inUse) continue;
        refreshSettings(b);
        if (b.gravity != (b.applied.useGravity && !b.applied.isKinematic ? gravity : Vec3(0.0f))) applyGravity(b);

        const Transform& tf = b.component->gameObject().transform();
        bool reshape = tf.lossyScale() != b.builtScale;
        for (std::uint32_t ci : b.colliders)
            reshape = reshape || !(buildOf(*colliders[ci].component) == colliders[ci].built);
        if (reshape) {
            rebuildCompound(b);
            applyMass(b);
        }

        const Vec3 position = tf.position();
        const Quat rotation = tf.rotation();
        if (position != b.syncedPosition || rotation != b.syncedRotation) {
            // Code moved the object: teleport the body there, keeping its velocity.
            const btTransform pose(toBt(rotation), toBt(position));
            b.body->setWorldTransform(pose);
            // A kinematic body keeps its previous pose here: Bullet derives its velocity from the move.
            if (!b.applied.isKinematic) b.body->setInterpolationWorldTransform(pose);
            b.body->activate(true);
            b.syncedPosition = position;
            b.syncedRotation = rotation;
        }
    }

    for (std::uint32_t i = 0; i < colliders.capacity(); ++i) {
        ColliderSlot& c = colliders[i];
        if (!c.inUse || c.body != kNoBody) continue;
        const Transform& tf = c.component->gameObject().transform();
        if (c.syncedStamp.matches(tf) && c.component->size == c.built.size && c.component->center == c.built.center) {
            // Neither it nor a parent moved, scaled or was re-linked since the last sync.
            syncMaterial(c);
            continue;
        }
        const BoxBuild build = buildOf(*c.component);
        const Vec3 position = tf.position();
        const Quat rotation = tf.rotation();
        if (build.size != c.built.size || build.scale != c.built.scale) {
            // A new shape: take the box out and in again so no pair keeps the old one.
            world.removeCollisionObject(c.object.get());
            c.shape = makeBox(build);
            c.built = build;
            c.object->setCollisionShape(c.shape.get());
            c.syncedPosition = position;
            c.syncedRotation = rotation;
            placeStatic(c);
            insertStatic(c);
        } else if (build.center != c.built.center || position != c.syncedPosition || rotation != c.syncedRotation) {
            c.built = build;
            c.syncedPosition = position;
            c.syncedRotation = rotation;
            placeStatic(c);
            world.updateSingleAabb(c.object.get());
        }
        c.syncedStamp.stamp(tf);
        syncMaterial(c);
    }
}

void BulletWorld::Impl::syncMaterial(ColliderSlot& c) {
    if (c.component->friction != c.friction || c.component->restitution != c.restitution) {
        c.friction = c.component->friction;
        c.restitution = c.component->restitution;
        c.object->setFriction(c.friction);
        c.object->setRestitution(c.restitution);
    }
}

void BulletWorld::Impl::writeBack() {
    for (std::uint32_t i = 0; i < bodies.capacity(); ++i) {
        BodySlot& b = bodies[i];
        if (!b.inUse || b.applied.isKinematic) continue;
        Transform& tf = b.component->gameObject().transform();
        const btTransform& pose = b.body->getWorldTransform();
        tf.setPosition(toVec3(pose.getOrigin()));
        tf.setRotation(toQuat(pose.getRotation()));
        // What the transform reads back (normalised, through the parent) is what later steps compare with.
        b.syncedPosition = tf.position();
        b.syncedRotation = tf.rotation();
        b.stepMotion = b.syncedPosition - b.stepStart;
    }
}

void BulletWorld::Impl::collectContacts() {
    touches.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        int touching = 0;
        int deepest = -1;
        btVector3 pointSum(0.0f, 0.0f, 0.0f);
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            if (point.getDistance() > kTouchDistance) continue;
            ++touching;
            pointSum += 0.5f * (point.getPositionWorldOnA() + point.getPositionWorldOnB());
            if (deepest < 0 || point.getDistance() < manifold->getContactPoint(deepest).getDistance()) deepest = p;
        }
        if (touching == 0) continue;
        const btManifoldPoint& deep = manifold->getContactPoint(deepest);
        // Bullet's normal on B points from B towards A.
        touches.push_back({serialOf(manifold->getBody0()), serialOf(manifold->getBody1()),
                           toVec3(pointSum / static_cast<float>(touching)), toVec3(deep.m_normalWorldOnB),
                           deep.getDistance()});
    }
    tracker.update(touches, pairEvents);

    deliveries.clear();
    for (const PairEvent& e : pairEvents) {
        const auto first = objectsBySerial.find(e.first);
        const auto second = objectsBySerial.find(e.second);
        // Every pair's objects are in the world: removal forgets their pairs.
        assert(first != objectsBySerial.end() && second != objectsBySerial.end());
        if (first == objectsBySerial.end() || second == objectsBySerial.end()) continue;
        std::shared_ptr<GameObject> a = first->second->shared();
        std::shared_ptr<GameObject> b = second->second->shared();
        deliveries.push_back({a, b, kindOf(e.phase), e.point, e.normal});
        deliveries.push_back({std::move(b), std::move(a), kindOf(e.phase), e.point, -e.normal});
    }
}

void BulletWorld::Impl::deliverContacts(ContactSink& contacts) {
    // Handlers may add, remove or destroy anything, so deliver from a list of our own.
    std::vector<Delivery> pending;
    pending.swap(deliveries);
    for (const Delivery& d : pending) {
        if (d.self->isDestroyed() || !d.self->activeInHierarchy()) continue;
        contacts.contact(*d.self, d.kind, Contact{d.other.get(), d.point, d.normal});
    }
    pending.clear();
    if (deliveries.empty()) deliveries.swap(pending);  // keep the memory for the next step
}

void BulletWorld::Impl::step(float seconds, ContactSink& contacts) {
    if (!(seconds > 0.0f)) return;
    syncIn();
    for (std::uint32_t i = 0; i < bodies.capacity(); ++i)
        if (bodies[i].inUse) bodies[i].stepStart = bodies[i].syncedPosition;
    // maxSubSteps 0: exactly one internal step of `seconds`, no interpolated poses.
    world.stepSimulation(seconds, 0);
    // Bullet finds contacts before it moves the bodies; find them again so the events
    // describe what touches after the step (a ship that just took off no longer does).
    world.performDiscreteCollisionDetection();
    writeBack();
    collectContacts();
    deliverContacts(contacts);
}

BulletWorld::BulletWorld() : impl_(std::make_unique<Impl>()) {}
BulletWorld::~BulletWorld() = default;

void BulletWorld::setGravity(Vec3 gravity) {
    impl_->gravity = gravity;
    impl_->world.setGravity(toBt(gravity));
}

Vec3 BulletWorld::gravity() const { return impl_->gravity; }
void BulletWorld::step(float seconds, ContactSink& contacts) { impl_->step(seconds, contacts); }
std::size_t BulletWorld::bodyCount() const { return impl_->bodies.count(); }
void BulletWorld::forEachStepMotion(const std::function<void(RigidBody&, Vec3)>& visit) const {
    for (std::uint32_t i = 0; i < impl_->bodies.capacity(); ++i) {
        const BodySlot& b = impl_->bodies[i];
        if (b.inUse && !b.applied.isKinematic) visit(*b.component, b.stepMotion);
    }
}
std::size_t BulletWorld::colliderCount() const { return impl_->colliders.count(); }
std::size_t BulletWorld::touchingPairCount() const { return impl_->tracker.pairCount(); }

PhysicsHandle BulletWorld::addBody(RigidBody& body) {
    PhysicsHandle handle = body.handle();
    impl_->addBody(body, handle);
    return handle;
}
void BulletWorld::removeBody(RigidBody& body) {
    PhysicsHandle handle = body.handle();
    impl_->removeBody(handle);
}
PhysicsHandle BulletWorld::addCollider(BoxCollider& collider) {
    PhysicsHandle handle = collider.handle();
    impl_->addCollider(collider, handle);
    return handle;
}
void BulletWorld::removeCollider(BoxCollider& collider) {
    PhysicsHandle handle = collider.handle();
    impl_->removeCollider(handle);
}

void BulletWorld::applyImpulse(const RigidBody& body, Vec3 worldImpulse) {
    BodySlot* b = impl_->bodies.find(body.handle());
    if (!b) return;
    impl_->refreshSettings(*b);  // the impulse divides by the mass the component has now
    if (b->applied.isKinematic) return;
    b->body->activate(true);
    b->body->applyCentralImpulse(toBt(worldImpulse));
}

Vec3 BulletWorld::velocity(const RigidBody& body) const {
    const BodySlot* b = impl_->bodies.find(body.handle());
    return b ? toVec3(b->body->getLinearVelocity()) : Vec3(0.0f);
}

void BulletWorld::setVelocity(RigidBody& body, Vec3 worldVelocity) {
    BodySlot* b = impl_->bodies.find(body.handle());
    if (!b) return;
    b->body->activate(true);
    b->body->setLinearVelocity(toBt(worldVelocity));
}

}  // namespace cf
