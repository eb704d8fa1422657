#pragma once
// What the pilot can see of the screen: live objects by name and where a press on
// a widget would land. Reading never changes the scene (no material copies, no
// activation), so a watching pilot leaves the game exactly as a person would.
#include <optional>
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

// Whether the object exists and is active in the hierarchy.
bool shown(const SceneManager& scenes, std::string_view name);

// The screen point (window pixels, y up) at which a press reaches the named widget
// now: it is active, on a canvas, and nothing covers its centre. Empty otherwise.
std::optional<Vec2> pressablePoint(Engine& engine, std::string_view name);

}  // namespace cf::pilot
