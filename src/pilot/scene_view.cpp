// The pilot's eyes on objects and widgets.
#include "pilot/scene_view.h"

#include "engine/loop/engine.h"
#include "platform/game_object.h"
#include "platform/scene_manager.h"
#include "platform/ui.h"

namespace cf::pilot {

namespace {

bool isSelfOrAncestor(const GameObject& candidate, const GameObject* object) {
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

bool shown(const SceneManager& scenes, std::string_view name) {
    const GameObject* object = findLive(scenes, name);
    return object && object->activeInHierarchy();
}

std::optional<Vec2> pressablePoint(Engine& engine, std::string_view name) {
    const GameObject* object = findLive(engine.scenes(), name);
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
