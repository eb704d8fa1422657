#pragma once
// The root of a service's own screens: a canvas drawn above the game, made in the
// active scene once one is live. Build its children, then keep it alive across
// scene loads (SceneManager::keepAlive) so it follows the player everywhere.
// Positions and sizes are in canvas units.
#include <functional>
#include <memory>
#include <string>

#include "platform/game_object.h"
#include "platform/math.h"

namespace cf {

class Label;
class Runtime;
class Scene;

// nullptr while no scene is live yet.
GameObject* makeOverlayRoot(Runtime& runtime, const char* name, int sortOrder);

// A child of `parent` centred on its point `anchor` of the parent (0..1 each way).
GameObject& overlayWidget(Scene& scene, GameObject& parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size);
// A label centred in a box of `box` around `position` from the centre of `parent`.
std::shared_ptr<Label> overlayLabel(Scene& scene, GameObject& parent, const char* name, Vec2 position, Vec2 box,
                                    const std::string& words, float fontSize);
// A view over the whole of `parent` on a backdrop of `colour`: the backdrop takes
// every press, so nothing under the view does.
GameObject& overlayFullView(Scene& scene, GameObject& parent, const char* name, Color colour);
// A button in the game's own look (slate with a lighter edge, white words) whose
// caption fills it at `fontSize`.
GameObject& overlayButton(Scene& scene, GameObject& parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size,
                          const char* words, float fontSize, std::function<void()> clicked);

}  // namespace cf
