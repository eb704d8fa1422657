#pragma once
// The base of every component. The engine calls the hooks in this order:
//   onCreated  -> onEnabled -> onFirstFrame -> { onPhysicsStep, onContact*, onFrame }*
//   -> onDisabled -> onDestroyed
// - onCreated and onEnabled run when the scene loads, object by object in build
//   order, for objects active in the hierarchy; components of objects that start
//   inactive are created when the object is first activated.
// - onFirstFrame runs once, before the component's first physics step or frame.
// - An inactive object gets no frames, physics steps or contacts.
// - onDisabled runs on deactivation and when the scene is left; onEnabled again on
//   reactivation. onDestroyed runs once, when the object or its scene goes away.
#include <memory>
#include <string_view>

#include "platform/operations.h"
#include "platform/sequence.h"

namespace cf {

class GameObject;
class Transform;
class Runtime;
struct Contact;

class Component : public std::enable_shared_from_this<Component> {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *object_; }
    Transform& transform() const;
    Runtime& runtime() const;

    bool isCreated() const { return created_; }
    bool isEnabled() const { return enabled_; }  // created, enabled and not yet disabled
    bool isDestroyed() const { return destroyed_; }

    // The class's public operations by name. Classes with operations override this.
    virtual const OperationTable& operations() const;

    // Calls the named operation after `delaySeconds` of game time. The call still
    // runs when the object has been deactivated meanwhile, waits while the time
    // scale is 0, and is dropped when this component is destroyed.
    // Throws UnknownOperation for a name the class does not have.
    void invoke(std::string_view operation, float delaySeconds);

    // Starts a timed sequence on this component: it runs at once up to its first
    // wait. It ends when the object is deactivated or destroyed.
    void startSequence(Sequence sequence);

protected:
    virtual void onCreated() {}
    virtual void onEnabled() {}
    virtual void onFirstFrame() {}
    virtual void onFrame() {}
    virtual void onPhysicsStep() {}
    virtual void onContactEnter(const Contact&) {}
    virtual void onContactStay(const Contact&) {}
    virtual void onContactExit(const Contact&) {}
    virtual void onDisabled() {}
    virtual void onDestroyed() {}

private:
    friend class Lifecycle;
    friend class GameObject;

    GameObject* object_ = nullptr;  // the owning object outlives its components' calls
    bool created_ = false;
    bool enabled_ = false;
    bool started_ = false;
    bool destroyed_ = false;
};

}  // namespace cf
