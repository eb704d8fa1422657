#pragma once
// Calls the component hooks in their contracted order and keeps the flat list of
// live components that the frame passes walk (build order; kept-alive objects
// stay in it across loads). Objects created or destroyed during a pass take part
// from the next pass on.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics.h"

namespace cf {

class Component;
class GameObject;
class Runtime;
class Lifecycle final : public ContactSink {
public:
    explicit Lifecycle(Runtime& runtime) : runtime_(runtime) {}

    // A scene's objects become live: components of objects active in the hierarchy
    // are created and enabled, object by object, in the given (build) order.
    void activateScene(const std::vector<std::shared_ptr<GameObject>>& objects);
    // The outgoing scene: every enabled component is disabled, then every created
    // one destroyed, in build order.
    void unloadObjects(const std::vector<std::shared_ptr<GameObject>>& objects);

    void objectActivated(GameObject& object);    // setActive(true) made it active in the hierarchy
    void objectDeactivated(GameObject& object);  // setActive(false) made it inactive
    void componentAdded(GameObject& object, const std::shared_ptr<Component>& component);
    void destroy(GameObject& object);  // at once, with its children

    // Frame passes.
    void runFirstFrames();
    void runPhysicsStepHooks();
    void runFrameHooks();
    void dispatchContact(GameObject& self, ContactKind kind, const Contact& contact);
    // A physics step's contacts go to the components' hooks.
    void contact(GameObject& self, ContactKind kind, const Contact& contact) override {
        dispatchContact(self, kind, contact);
    }

    std::size_t liveComponentCount() const { return live_.size(); }
    // How many times destroy() has run: a scene compacts its object list only after it moved.
    std::uint64_t destroyCount() const { return destroyCount_; }

private:
    void createAndEnable(GameObject& object);
    void enableTree(GameObject& object);
    void disableTree(GameObject& object);
    void disable(Component& component);
    void markDestroyed(GameObject& object);
    bool startIfNeeded(Component& component);  // false when the component is no longer enabled
    void compact();

    Runtime& runtime_;
    std::vector<std::shared_ptr<Component>> live_;  // created components, build order
    bool needsCompaction_ = false;
    std::uint64_t destroyCount_ = 0;
    bool startsPending_ = false;  // a component was enabled since the last first-frame pass
};

}  // namespace cf
