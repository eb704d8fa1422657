// The pilot's eyes on objects and widgets.
#include "pilot/scene_view.h"

#include "engine/loop/engine.h"
#include "platform/game_object.h"
#include "platform/scene_manager.h"
#include "platform/ui.h"

namespace cf::pilot {

namespace {

bool isSelfOrAncestor(const GameObject& candidate, const GameObject* object) {
    // The walk starts at the object itself and climbs its parents. A null object, as when a press
    // hits nothing, gives false.
    for (; object; object = object->parent())
        if (object == &candidate) return true;
    return false;
}

}  // namespace

GameObject* findLive(const SceneManager& scenes, std::string_view name) {
    for (GameObject* object : scenes.liveObjects())
        if (!object->isDestroyed() && object->name() == name) return object;
    return nullptr;
}

GameObject* ObjectFinder::find(std::string_view name) {
    constexpr int kLookAgainAfter = 30;
    // A new scene drops remembered misses as well as hits, so each name is searched for afresh
    // there.
    if (scenes_.activeScene() != scene_) {
        scene_ = scenes_.activeScene();
        seen_.clear();
    }
    auto it = seen_.find(name);
    if (it != seen_.end()) {
        // A remembered object may be destroyed while something still holds it, so being lockable
        // is not enough.
        if (const auto object = it->second.object.lock(); object && !object->isDestroyed()) return object.get();
        // Only a remembered miss waits here: the miss stores 1, the next 28 calls count up to 29
        // and return null, and the 29th reaches 30 and searches again. An object that was found
        // and then died has missingFor 0, so its name is searched for at once.
        if (it->second.object.expired() && it->second.missingFor > 0 && ++it->second.missingFor < kLookAgainAfter)
            return nullptr;
    }
    GameObject* object = findLive(scenes_, name);
    Seen& entry = seen_[std::string(name)];
    entry.object = object ? object->shared() : nullptr;
    entry.missingFor = object ? 0 : 1;
    return object;
}

bool shown(const GameObject* object) { return object && object->activeInHierarchy(); }

std::optional<Vec2> pressablePoint(Engine& engine, const GameObject* object) {
    if (!object || !object->activeInHierarchy()) return std::nullopt;
    const auto* rect = object->getComponent<RectTransform>();
    if (!rect || !rect->canvas()) return std::nullopt;
    const Vec2 screen = engine.input().screenSize();
    const Vec2 centre = UiInput::screenCenterOf(*object, screen);
    // A press lands on the widget or on one inside it (a button's label).
    if (!isSelfOrAncestor(*object, engine.ui().hitTest(engine.scenes(), centre, screen))) return std::nullopt;
    return centre;
}

}  // namespace cf::pilot
