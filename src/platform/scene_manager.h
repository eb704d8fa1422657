#pragma once
// Scenes by name and build index, the loads of the game, and the keep-alive set.
//
// - loadScene: "at once" - the switch happens at the end of the current frame; the
//   rest of the calling operation still runs in the outgoing scene.
// - loadSceneAsync: a background load. The new scene is built over the following
//   frames while the outgoing one keeps running; progress() then reads exactly
//   0.9f and stays there until activation is allowed; the switch happens at the end
//   of a later frame, after which isDone() is true and progress() 1. Asking again
//   for a scene whose background load is still in flight returns that same load.
// - A switch disables every component of the outgoing scene, then destroys them
//   (onDisabled, then onDestroyed), except on objects kept alive; then it creates
//   and enables the incoming scene's components, object by object in build order.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene.h"

namespace cf {

class Button;
class Lifecycle;

class AsyncLoad {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowActivation() const { return allowActivation_; }
    void setAllowActivation(bool allow) { allowActivation_ = allow; }

private:
    friend class SceneManager;
    float progress_ = 0.0f;
    bool done_ = false;
    bool allowActivation_ = true;
    int buildIndex_ = -1;
    std::unique_ptr<Scene> staged_;
    int framesWaited_ = 0;
};

class SceneManager {
public:
    SceneManager(Runtime& runtime, Lifecycle& lifecycle);
    ~SceneManager();

    void registerScene(std::string name, int buildIndex, SceneBuilder builder);
    bool hasScene(std::string_view name) const;

    void loadScene(std::string_view name);  // throws std::invalid_argument for an unknown scene
    void loadScene(int buildIndex);
    std::shared_ptr<AsyncLoad> loadSceneAsync(int buildIndex);  // shared while in flight

    Scene* activeScene() const { return active_.get(); }
    const std::string& activeSceneName() const;  // "" before the first load

    // Keeps a root object (and its children) alive across every later scene load.
    void keepAlive(GameObject& object);
    bool isKeptAlive(const GameObject& object) const;

    // Active objects with this tag: the active scene's in build order, then the kept ones.
    std::vector<GameObject*> findObjectsWithTag(std::string_view tag) const;
    // Every live object: the active scene's, then the kept ones.
    std::vector<GameObject*> liveObjects() const;
    // The same into `out` (cleared first), which keeps its storage from frame to frame.
    void liveObjects(std::vector<GameObject*>& out) const;
    // The same list, kept by the manager and brought up to date only when objects come,
    // go or move (no copy). Valid until the next object is created, destroyed or moved:
    // a loop that may do so takes a copy.
    const std::vector<GameObject*>& liveObjectList() const;
    // The buttons of the live objects, not destroyed: the active scene's, then the kept
    // ones, each scene's in the order they were added (not build order). Kept up to
    // date as buttons are added, so no object is visited.
    template <class Visit>  // Visit(const std::shared_ptr<Button>&) -> bool: true stops
    void visitLiveButtons(Visit&& visit) const {
        for (const Scene* scene : {active_.get(), keptScene_.get()}) {
            if (!scene) continue;
            for (const auto& weak : scene->buttons_)
                if (auto button = weak.lock(); button && liveButton(*button, *scene) && visit(button)) return;
        }
    }

    // Engine side: runs pending loads. Called once at the end of every frame.
    void applyPendingLoads();
    bool hasPendingLoad() const;

private:
    struct Entry {
        std::string name;
        int buildIndex;
        SceneBuilder builder;
    };
    const Entry& entryFor(int buildIndex) const;
    const Entry& entryFor(std::string_view name) const;
    std::unique_ptr<Scene> build(const Entry& entry);
    void switchTo(std::unique_ptr<Scene> incoming);
    static bool liveButton(const Button& button, const Scene& scene);

    Runtime& runtime_;
    Lifecycle& lifecycle_;
    std::vector<Entry> entries_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> keptScene_;  // holder of kept-alive objects
    int pendingImmediate_ = -1;
    std::vector<std::shared_ptr<AsyncLoad>> asyncLoads_;
    std::string emptyName_;
    std::uint64_t destroysCompacted_ = 0;  // the lifecycle's destroy count at the last compaction
    std::uint64_t switches_ = 0;           // scene switches so far
    // The live objects as last listed, and what they were listed after.
    struct LiveListKey {
        std::uint64_t switches, activeChanges, keptChanges, destroys;
        bool operator==(const LiveListKey&) const = default;
    };
    mutable std::vector<GameObject*> live_;
    mutable LiveListKey liveKey_{};
    mutable bool liveKnown_ = false;
};

}  // namespace cf
