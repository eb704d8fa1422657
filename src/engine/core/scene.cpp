/*
 * Owns a scene's objects through shared pointers and its buttons through weak ones. Adding or
 * dropping objects raises listChanges_, which tells the scene manager when its cached list of live
 * objects is stale. A destroyed object stays listed until removeDestroyed runs, so find has to
 * skip it.
 */
#include "platform/scene.h"

#include <algorithm>

#include "platform/game_object.h"
#include "platform/ui.h"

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
    ++listChanges_;
    // The reference survives growth of objects_, which moves the shared pointers and not the
    // object.
    return *object;
}

GameObject* Scene::find(std::string_view name) const {
    for (const auto& object : objects_)
        if (!object->isDestroyed() && object->name() == name) return object.get();
    return nullptr;
}

void Scene::removeDestroyed() {
    const auto kept = std::remove_if(objects_.begin(), objects_.end(), [](const auto& o) { return o->isDestroyed(); });
    // Compared before the erase, which invalidates kept. The count stays put when nothing was
    // removed, so the cached list can be reused.
    if (kept != objects_.end()) ++listChanges_;
    objects_.erase(kept, objects_.end());
    buttons_.erase(std::remove_if(buttons_.begin(), buttons_.end(),
                                  [](const std::weak_ptr<Button>& b) {
                                      const auto button = b.lock();
                                      return !button || button->isDestroyed();  // its object's destroy marks it
                                  }),
                   buttons_.end());
}

void Scene::buttonAdded(const std::shared_ptr<Button>& button) { buttons_.push_back(button); }

}  // namespace cf
