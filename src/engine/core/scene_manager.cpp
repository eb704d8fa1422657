#include "platform/scene_manager.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/lifecycle.h"
#include "engine/core/object_tree.h"
#include "platform/game_object.h"
#include "platform/ui.h"

namespace cf {

SceneManager::SceneManager(Runtime& runtime, Lifecycle& lifecycle)
    : runtime_(runtime), lifecycle_(lifecycle), keptScene_(std::make_unique<Scene>(runtime, "DontDestroyOnLoad", -1)) {
    // The kept scene never passes through switchTo(), so it is marked live here.
    keptScene_->live_ = true;
}

SceneManager::~SceneManager() = default;

// Loads look scenes up by name or by index, so a clash in either is refused.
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

// An unknown name throws here, at the request, not when the load is applied. A second request
// before then replaces the first.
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
    // Only a destroy leaves destroyed objects in a live scene (an unload takes the
    // whole scene away), so the lists are compacted only after one.
    if (lifecycle_.destroyCount() != destroysCompacted_) {
        destroysCompacted_ = lifecycle_.destroyCount();
        if (active_) active_->removeDestroyed();
        keptScene_->removeDestroyed();
    }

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
    ++switches_;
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
                ++keptScene_->listChanges_;
                ++from->listChanges_;
            }
        }
        o->scene_ = keptScene_.get();
    }
    if (!from) return;
    // The tree's buttons go with it, in the order they were added.
    auto& buttons = from->buttons_;
    for (auto it = buttons.begin(); it != buttons.end();) {
        const auto button = it->lock();
        if (button && !button->isDestroyed() && button->gameObject().scene() == keptScene_.get()) {
            keptScene_->buttons_.push_back(*it);
            it = buttons.erase(it);
        } else {
            ++it;
        }
    }
}

bool SceneManager::isKeptAlive(const GameObject& object) const { return object.scene() == keptScene_.get(); }

bool SceneManager::liveButton(const Button& button, const Scene& scene) {
    return !button.isDestroyed() && !button.gameObject().isDestroyed() && button.gameObject().scene() == &scene;
}

std::vector<GameObject*> SceneManager::liveObjects() const {
    std::vector<GameObject*> out;
    liveObjects(out);
    return out;
}

void SceneManager::liveObjects(std::vector<GameObject*>& out) const {
    const std::vector<GameObject*>& live = liveObjectList();
    out.assign(live.begin(), live.end());
}

const std::vector<GameObject*>& SceneManager::liveObjectList() const {
    // The list changes only with a switch, a destroy or an object added or moved;
    // between those every frame gets the same copy.
    const LiveListKey key{switches_, active_ ? active_->listChanges_ : 0, keptScene_->listChanges_,
                          lifecycle_.destroyCount()};
    if (!liveKnown_ || !(key == liveKey_)) {
        live_.clear();
        for (const Scene* scene : {active_.get(), keptScene_.get()}) {
            if (!scene) continue;
            for (const auto& o : scene->objects_)
                if (!o->isDestroyed()) live_.push_back(o.get());
        }
        liveKey_ = key;
        liveKnown_ = true;
    }
    return live_;
}

std::vector<GameObject*> SceneManager::findObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (GameObject* o : liveObjects())
        if (o->compareTag(tag) && o->activeInHierarchy()) out.push_back(o);
    return out;
}

}  // namespace cf
