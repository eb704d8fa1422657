/*
 * Keeps an object's own active flag and its component list, and passes changes on to the
 * lifecycle, which runs the component hooks. An object is active in the hierarchy only when
 * neither it nor an ancestor is switched off or destroyed. The lifecycle is told only while the
 * scene is live; whatever was set or attached earlier is picked up by activateScene.
 */
#include "platform/game_object.h"

#include "engine/core/engine_parts.h"
#include "engine/core/lifecycle.h"
#include "platform/component.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace cf {

GameObject::GameObject(Runtime& runtime, Scene* scene, std::string name)
    : runtime_(runtime), scene_(scene), name_(std::move(name)) {}

GameObject::~GameObject() {
    // A component kept alive by a class-wide reference outlives its object: it keeps
    // its fields but must not reach the object any more.
    for (auto& c : components_) c->object_ = nullptr;
}

bool GameObject::activeInHierarchy() const {
    if (!activeSelf_ || destroyed_) return false;
    const Transform* parent = transform_.parent();
    return parent == nullptr || parent->gameObject().activeInHierarchy();
}

GameObject* GameObject::parent() const { return transform_.parent() ? &transform_.parent()->gameObject() : nullptr; }

void GameObject::setActive(bool active) {
    if (activeSelf_ == active || destroyed_) return;
    // Read on both sides of the change: under an inactive parent both answers are false, so
    // flipping the flag runs no hooks.
    const bool wasActive = activeInHierarchy();
    activeSelf_ = active;
    const bool isActive = activeInHierarchy();
    if (!scene_ || !scene_->isLive() || wasActive == isActive) return;
    if (isActive)
        runtime_.engineParts().lifecycle.objectActivated(*this);
    else
        runtime_.engineParts().lifecycle.objectDeactivated(*this);
}

GameObject* GameObject::findChild(std::string_view name) const {
    // Direct children only; the first match wins when names repeat.
    for (const Transform* child : transform_.children())
        if (child->gameObject().name() == name) return &child->gameObject();
    return nullptr;
}

void GameObject::attach(std::shared_ptr<Component> component) {
    // Set before componentAdded, whose hooks may already ask for their object.
    component->object_ = this;
    components_.push_back(component);
    lookups_.clear();  // a type that had no component may have one now
    if (scene_)
        if (auto button = std::dynamic_pointer_cast<Button>(component)) scene_->buttonAdded(button);
    if (scene_ && scene_->isLive() && activeInHierarchy())
        runtime_.engineParts().lifecycle.componentAdded(*this, component);
}

void destroyObject(GameObject& object) {
    if (object.isDestroyed()) return;
    object.runtime().engineParts().lifecycle.destroy(object);
}

}  // namespace cf
