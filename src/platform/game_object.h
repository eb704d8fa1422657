#pragma once
// A scene object: name, tag, active flag, transform and components.
// Objects and components are held by shared ownership: a class-wide reference to a
// component keeps its plain fields readable after its scene is gone (it is then
// marked destroyed and gets no more calls).
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/ref.h"
#include "platform/transform.h"

namespace cf {

class Component;
class Runtime;
class Scene;

class GameObject : public std::enable_shared_from_this<GameObject> {
public:
    // Objects are made by Scene::createObject; this is public only for make_shared.
    GameObject(Runtime& runtime, Scene* scene, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }  // may change at run time
    bool compareTag(std::string_view tag) const { return tag_ == tag; }

    // The object's own flag, and whether it and all its ancestors are active.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    // Activating enables the components of this object and of active children
    // (creating those never created); deactivating disables them, ends their timed
    // sequences, and takes their colliders out of the physics world.
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    GameObject* parent() const;
    // The direct child with this name, active or not; nullptr when there is none.
    GameObject* findChild(std::string_view name) const;

    // Adds a component. On an object of a running scene that is active in the
    // hierarchy the component is created and enabled at once.
    template <class T, class... Args>
    std::shared_ptr<T> addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_shared<T>(std::forward<Args>(args)...);
        attach(component);
        return component;
    }
    // The first component that is a T, or nullptr. The answer is remembered per type
    // until a component is added (components are never taken away), so the lookups
    // the engine makes every frame cost no type check after the first. Like the rest
    // of an object, a lookup belongs to the thread that runs the object's engine.
    template <class T>
    T* getComponent() const {
        const Lookup& found = lookUp<T>();
        return static_cast<T*>(const_cast<void*>(found.typed));
    }
    template <class T>
    std::shared_ptr<T> getComponentShared() const {
        const Lookup& found = lookUp<T>();
        if (!found.typed) return nullptr;
        // Shares ownership with the component, as a dynamic_pointer_cast would.
        return std::shared_ptr<T>(components_[found.index], static_cast<T*>(const_cast<void*>(found.typed)));
    }
    // This object first, then its descendants depth first; inactive ones included.
    template <class T>
    T* getComponentInChildren() const {
        if (auto* own = getComponent<T>()) return own;
        for (const Transform* child : transform_.children())
            if (auto* found = child->gameObject().getComponentInChildren<T>()) return found;
        return nullptr;
    }
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

    bool isDestroyed() const { return destroyed_; }
    Scene* scene() const { return scene_; }
    Runtime& runtime() const { return runtime_; }
    std::shared_ptr<GameObject> shared() { return shared_from_this(); }

private:
    friend class Lifecycle;
    friend class Scene;
    friend class SceneManager;
    void attach(std::shared_ptr<Component> component);

    // One remembered answer of getComponent: the type asked for (the address of a
    // per-type constant), the component's index and its address as that type.
    struct Lookup {
        const void* type;
        std::size_t index;
        const void* typed;  // nullptr: no component is a T
    };
    template <class T>
    static const void* typeKey() {
        static const char key = 0;
        return &key;
    }
    template <class T>
    const Lookup& lookUp() const {
        const void* type = typeKey<T>();
        for (const Lookup& known : lookups_)
            if (known.type == type) return known;
        Lookup found{type, 0, nullptr};
        for (std::size_t i = 0; i < components_.size(); ++i)
            if (const T* typed = dynamic_cast<const T*>(components_[i].get())) {
                found.index = i;
                found.typed = typed;
                break;
            }
        return lookups_.emplace_back(found);
    }

    Runtime& runtime_;
    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool destroyed_ = false;
    Transform transform_{*this};
    std::vector<std::shared_ptr<Component>> components_;
    mutable std::vector<Lookup> lookups_;  // emptied when a component is added
};

// Destroys an object and its children at once: enabled components are disabled,
// created components get their destroyed call, and the objects leave their scene.
void destroyObject(GameObject& object);

// Scene values name objects through Ref: whether the one named is set and shown
// (active in the hierarchy), and showing or hiding it when it is set, touching it
// only when that changes.
inline bool isShown(const Ref<GameObject>& object) {
    const GameObject* target = object.get();
    return target && target->activeInHierarchy();
}
inline void setShown(const Ref<GameObject>& object, bool shown) {
    if (GameObject* target = object.get(); target && target->activeSelf() != shown) target->setActive(shown);
}

}  // namespace cf
