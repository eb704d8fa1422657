#include "platform/scene.h"

#include <algorithm>

#include "platform/game_object.h"

namespace cf {

Scene::Scene(Runtime& runtime, std::string name, int buildIndex)
    : runtime_(runtime), name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() {
    // Objects may outlive the scene through shared references; cut every link so
    // none of them can reach a freed neighbour.
    for (auto& object : objects_) {
        object->transform_.parent_ = nullptr;
        object->transform_.children_.clear();
        object->scene_ = nullptr;
    }
}

GameObject& Scene::createObject(std::string name, GameObject* parent) {
    auto object = std::make_shared<GameObject>(runtime_, this, std::move(name));
    if (parent) object->transform().setParent(&parent->transform());
    objects_.push_back(object);
    return *object;
}

GameObject* Scene::find(std::string_view name) const {
    for (const auto& object : objects_)
        if (!object->isDestroyed() && object->name() == name) return object.get();
    return nullptr;
}

void Scene::removeDestroyed() {
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](const auto& o) { return o->isDestroyed(); }),
                   objects_.end());
}

}  // namespace cf
