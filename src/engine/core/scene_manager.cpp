#include "platform/scene_manager.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/lifecycle.h"
#include "engine/core/object_tree.h"
#include "platform/game_object.h"

namespace cf {

SceneManager::SceneManager(Runtime& runtime, Lifecycle& lifecycle)
    : runtime_(runtime), lifecycle_(lifecycle), keptScene_(std::make_unique<Scene>(runtime, "DontDestroyOnLoad", -1)) {
    keptScene_->live_ = true;
}

SceneManager::~SceneManager() = default;

void SceneManager::registerScene(std::string name, int buildIndex, SceneBuilder builder) {
    for (const auto& e : entries_)
        if (e.name == name || e.buildIndex == buildIndex)
            throw std::invalid_argument("scene '" + name + "' or build index " + std::to_string(buildIndex) +
                                        " is registered twice");
    entries_.push_back(Entry{std::move(name), buildIndex, std::move(builder)});
}

bool SceneManager::hasScene(std::string_view name) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == name; });
}

const SceneManager::Entry& SceneManager::entryFor(int buildIndex) const {
    for (const auto& e : entries_)
        if (e.buildIndex == buildIndex) return e;
    throw std::invalid_argument("no scene has build index " + std::to_string(buildIndex));
}

const SceneManager::Entry& SceneManager::entryFor(std::string_view name) const {
    for (const auto& e : entries_)
        if (e.name == name) return e;
    throw std::invalid_argument("no scene is named '" + std::string(name) + "'");
}

void SceneManager::loadScene(std::string_view name) { pendingImmediate_ = entryFor(name).buildIndex; }

void SceneManager::loadScene(int buildIndex) { pendingImmediate_ = entryFor(buildIndex).buildIndex; }

std::shared_ptr<AsyncLoad> SceneManager::loadSceneAsync(int buildIndex) {
    const int index = entryFor(buildIndex).buildIndex;
    // A second request for a scene already loading joins that load: two presses of
    // one launch button must not build and switch to the scene twice.
    for (const auto& pending : asyncLoads_)
        if (pending->buildIndex_ == index) return pending;
    auto load = std::make_shared<AsyncLoad>();
    load->buildIndex_ = index;
    asyncLoads_.push_back(load);
    return load;
}

const std::string& SceneManager::activeSceneName() const { return active_ ? active_->name() : emptyName_; }

bool SceneManager::hasPendingLoad() const { return pendingImmediate_ >= 0 || !asyncLoads_.empty(); }

std::unique_ptr<Scene> SceneManager::build(const Entry& entry) {
    auto scene = std::make_unique<Scene>(runtime_, entry.name, entry.buildIndex);
    entry.builder(*scene);
    return scene;
}

void SceneManager::applyPendingLoads() {
    if (active_) active_->removeDestroyed();
    keptScene_->removeDestroyed();

    if (pendingImmediate_ >= 0) {
        const int index = pendingImmediate_;
        pendingImmediate_ = -1;
        asyncLoads_.clear();  // an immediate load replaces any background load in flight
        switchTo(build(entryFor(index)));
        return;
    }
    if (asyncLoads_.empty()) return;
    auto load = asyncLoads_.front();
    if (!load->staged_) {
        // Built in the frame after the request; activation waits at least one more frame.
        load->staged_ = build(entryFor(load->buildIndex_));
        load->progress_ = 0.9f;
        return;
    }
    if (!load->allowActivation_) return;
    asyncLoads_.erase(asyncLoads_.begin());
    switchTo(std::move(load->staged_));
    load->progress_ = 1.0f;
    load->done_ = true;
}

void SceneManager::switchTo(std::unique_ptr<Scene> incoming) {
    std::unique_ptr<Scene> outgoing = std::move(active_);
    if (outgoing) {
        lifecycle_.unloadObjects(outgoing->objects_);
        outgoing->live_ = false;
    }
    active_ = std::move(incoming);
    active_->live_ = true;
    lifecycle_.activateScene(active_->objects_);
    // `outgoing` goes here; objects held elsewhere survive as destroyed husks.
}

void SceneManager::keepAlive(GameObject& object) {
    if (object.isDestroyed() || object.scene() == keptScene_.get()) return;
    object.transform().setParent(nullptr);  // only whole root objects survive loads
    std::vector<GameObject*> tree;
    collectTree(object, tree);
    Scene* from = object.scene();
    for (GameObject* o : tree) {
        if (from) {
            auto& list = from->objects_;
            auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == o; });
            if (it != list.end()) {
                keptScene_->objects_.push_back(*it);
                list.erase(it);
            }
        }
        o->scene_ = keptScene_.get();
    }
}

bool SceneManager::isKeptAlive(const GameObject& object) const { return object.scene() == keptScene_.get(); }

std::vector<GameObject*> SceneManager::liveObjects() const {
    std::vector<GameObject*> out;
    liveObjects(out);
    return out;
}

void SceneManager::liveObjects(std::vector<GameObject*>& out) const {
    out.clear();
    for (const Scene* scene : {active_.get(), keptScene_.get()}) {
        if (!scene) continue;
        for (const auto& o : scene->objects_)
            if (!o->isDestroyed()) out.push_back(o.get());
    }
}

std::vector<GameObject*> SceneManager::findObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (GameObject* o : liveObjects())
        if (o->compareTag(tag) && o->activeInHierarchy()) out.push_back(o);
    return out;
}

}  // namespace cf
