#pragma once
// One loaded scene: its objects in build order. A scene builder creates the
// objects and sets every value on their components; nothing runs until the scene
// is activated by the scene manager.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace cf {

class Button;
class GameObject;
class Runtime;
class Scene;

using SceneBuilder = std::function<void(Scene&)>;

class Scene {
public:
    Scene(Runtime& runtime, std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    Runtime& runtime() const { return runtime_; }

    // Creates an object, active, as the last child of `parent` (or as a root).
    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    // Every object of the scene in build order, children included, active or not.
    const std::vector<std::shared_ptr<GameObject>>& objects() const { return objects_; }
    // The first object in build order with this name; nullptr when none. For tests
    // and builders: game code finds objects through references and tags.
    GameObject* find(std::string_view name) const;

    bool isLive() const { return live_; }  // activated and not yet unloaded

private:
    friend class SceneManager;
    friend class GameObject;
    friend void destroyObject(GameObject&);
    void removeDestroyed();
    // Every Button added to one of this scene's objects, in the order they were added
    // (GameObject::attach), so the focus is found without walking every object.
    void buttonAdded(const std::shared_ptr<Button>& button);

    Runtime& runtime_;
    std::string name_;
    int buildIndex_;
    bool live_ = false;
    std::vector<std::shared_ptr<GameObject>> objects_;
    std::vector<std::weak_ptr<Button>> buttons_;  // destroyed ones go with removeDestroyed
    std::uint64_t listChanges_ = 0;               // objects_ grew or shrank (SceneManager's copy)
};

}  // namespace cf
