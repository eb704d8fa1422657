#pragma once
// What the pilot can see of the screen: live objects by name and where a press on
// a widget would land. Reading never changes the scene (no material copies, no
// activation), so a watching pilot leaves the game exactly as a person would.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/math.h"

namespace cf {
class Engine;
class GameObject;
class SceneManager;
}  // namespace cf

namespace cf::pilot {

// The first live object with this name (active scene, then kept-alive ones), active or not.
GameObject* findLive(const SceneManager& scenes, std::string_view name);

// findLive with a memory: a name found stays found while its object lives and the
// active scene is the same; a name not found is looked for again after a while
// (objects can appear later). Looking every frame through every object would cost
// the pilot more than the game's own frame.
class ObjectFinder {
public:
    explicit ObjectFinder(const SceneManager& scenes) : scenes_(scenes) {}
    GameObject* find(std::string_view name);

private:
    struct Seen {
        std::weak_ptr<GameObject> object;
        int missingFor = 0;  // lookups since it was last looked for and not found
    };
    const SceneManager& scenes_;
    const void* scene_ = nullptr;
    std::map<std::string, Seen, std::less<>> seen_;
};

// Whether the object exists and is active in the hierarchy.
bool shown(const GameObject* object);

// The screen point (window pixels, y up) at which a press reaches the widget now:
// it is active, on a canvas, and nothing covers its centre. Empty otherwise.
std::optional<Vec2> pressablePoint(Engine& engine, const GameObject* widget);

}  // namespace cf::pilot
