/*
 * Moves components through created, enabled, started, disabled and destroyed, and runs the hook
 * for each change. Flags on the component record how far it has come, so passing over the same
 * object again repeats nothing. Hooks may change objects, components and live_ while a loop is
 * running, which is why the loops go by index, copy child lists and check state again after a
 * call. Each frame pass walks live_, and only runFirstFrames removes destroyed entries from it.
 */
#include "engine/core/lifecycle.h"

#include <algorithm>

#include "engine/core/engine_parts.h"
#include "engine/core/object_tree.h"
#include "engine/core/sequence_runner.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/physics.h"
#include "platform/runtime.h"
#include "platform/scene.h"

namespace cf {

void Lifecycle::activateScene(const std::vector<std::shared_ptr<GameObject>>& objects) {
    const auto snapshot = objects;  // hooks may create objects or keep some alive
    for (const auto& object : snapshot)
        if (object->activeInHierarchy()) createAndEnable(*object);
}

void Lifecycle::unloadObjects(const std::vector<std::shared_ptr<GameObject>>& objects) {
    const auto snapshot = objects;
    for (const auto& object : snapshot)
        for (std::size_t i = 0; i < object->components_.size(); ++i) {
            // A copy of the shared pointer, as a hook that adds a component may move the vector's
            // storage.
            auto c = object->components_[i];
            if (c->enabled_) disable(*c);
        }
    for (const auto& object : snapshot) markDestroyed(*object);
    needsCompaction_ = true;
}

void Lifecycle::createAndEnable(GameObject& object) {
    // Indexes, not iterators: a hook may add components to its own object.
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        auto c = object.components_[i];
        if (c->destroyed_) continue;
        if (!c->created_) {
            // Set before the hook: if onCreated attaches another component, componentAdded comes
            // back through this loop and must not create this one twice.
            c->created_ = true;
            live_.push_back(c);
            c->onCreated();
        }
        if (!object.activeInHierarchy()) return;  // the hook deactivated or destroyed it
        if (!c->enabled_ && !c->destroyed_) {
            c->enabled_ = true;
            startsPending_ = true;
            c->onEnabled();
        }
        if (!object.activeInHierarchy()) return;
    }
}

void Lifecycle::enableTree(GameObject& object) {
    // A child whose own flag is off stops here, and its whole subtree stays off.
    if (!object.activeInHierarchy()) return;
    createAndEnable(object);
    const auto children = object.transform().children();
    for (Transform* child : children) enableTree(child->gameObject());
}

void Lifecycle::disable(Component& component) {
    // Cleared before the hook, so if onDisabled deactivates the object again, this component is
    // not disabled twice.
    component.enabled_ = false;
    runtime_.engineParts().sequences.cancelOwnedBy(component);
    component.onDisabled();
}

void Lifecycle::disableTree(GameObject& object) {
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        auto c = object.components_[i];
        if (c->enabled_) disable(*c);
    }
    // A child with its own flag off was already inactive before this change, so its subtree has
    // nothing to disable.
    const auto children = object.transform().children();
    for (Transform* child : children)
        if (child->gameObject().activeSelf()) disableTree(child->gameObject());
}

void Lifecycle::objectActivated(GameObject& object) { enableTree(object); }

void Lifecycle::objectDeactivated(GameObject& object) { disableTree(object); }

// Walks the object's whole list; components already created and enabled fall through.
void Lifecycle::componentAdded(GameObject& object, const std::shared_ptr<Component>&) { createAndEnable(object); }

void Lifecycle::markDestroyed(GameObject& object) {
    if (object.destroyed_) return;
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        auto c = object.components_[i];
        if (c->destroyed_) continue;
        // A component whose object was never active had no onCreated, so it gets no onDestroyed
        // either.
        const bool wasCreated = c->created_;
        c->destroyed_ = true;
        runtime_.engineParts().sequences.cancelOwnedBy(*c);
        if (wasCreated) c->onDestroyed();
    }
    // Set last, so the object doesn't yet count as destroyed while its components' onDestroyed
    // hooks run.
    object.destroyed_ = true;
}

void Lifecycle::destroy(GameObject& object) {
    std::vector<GameObject*> tree;
    // Collected before any hook runs, so the two loops below cover the same objects. The first
    // disables the whole tree before the second destroys any of it.
    collectTree(object, tree);
    for (GameObject* o : tree)
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            auto c = o->components_[i];
            if (c->enabled_) disable(*c);
        }
    for (GameObject* o : tree) markDestroyed(*o);
    object.transform().setParent(nullptr);
    // Removal from live_ is put off because a frame pass may be walking it by index right now.
    needsCompaction_ = true;
    ++destroyCount_;
}

bool Lifecycle::startIfNeeded(Component& c) {
    if (!c.started_) {
        // Set first, so a contact dispatched from inside onFirstFrame can't start the component
        // again. The hook may also disable its own component, hence the fresh read of enabled_
        // below.
        c.started_ = true;
        c.onFirstFrame();
    }
    return c.enabled_;
}

void Lifecycle::runFirstFrames() {
    compact();
    // Only a component enabled since the last pass can be waiting for its first frame.
    if (!startsPending_) return;
    startsPending_ = false;  // one enabled by a hook below sets it again for the next pass
    // Fixed at the start: if 10 components are live and a hook adds an eleventh, this pass stops
    // at 10.
    const std::size_t n = live_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // A plain pointer will do, since growth of live_ moves only the shared pointers and not
        // the components.
        Component* c = live_[i].get();  // live_ never shrinks during a pass
        if (c->enabled_ && !c->started_) startIfNeeded(*c);
    }
}

void Lifecycle::runPhysicsStepHooks() {
    const std::size_t n = live_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = live_[i].get();
        // A component enabled after runFirstFrames gets its onFirstFrame here, ahead of its first
        // step.
        if (c->enabled_ && startIfNeeded(*c)) c->onPhysicsStep();
    }
}

void Lifecycle::runFrameHooks() {
    const std::size_t n = live_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = live_[i].get();
        if (c->enabled_ && startIfNeeded(*c)) c->onFrame();
    }
}

void Lifecycle::dispatchContact(GameObject& self, ContactKind kind, const Contact& contact) {
    // An earlier contact's handler may have hidden or destroyed this object.
    if (self.isDestroyed() || !self.activeInHierarchy()) return;
    for (std::size_t i = 0; i < self.components_.size(); ++i) {
        auto c = self.components_[i];
        if (!c->enabled_ || !startIfNeeded(*c)) continue;
        switch (kind) {
            case ContactKind::Enter:
                c->onContactEnter(contact);
                break;
            case ContactKind::Stay:
                c->onContactStay(contact);
                break;
            case ContactKind::Exit:
                c->onContactExit(contact);
                break;
        }
        if (!self.activeInHierarchy()) return;  // the handler hid its own object
    }
}

void Lifecycle::compact() {
    if (!needsCompaction_) return;
    // remove_if keeps the order of the survivors, so the passes still run in build order.
    live_.erase(std::remove_if(live_.begin(), live_.end(), [](const auto& c) { return c->destroyed_; }), live_.end());
    needsCompaction_ = false;
}

}  // namespace cf
