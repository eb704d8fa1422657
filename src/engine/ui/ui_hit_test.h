#pragma once
// Which widget a press at a screen position reaches, shared by the pointer, the
// keyboard's shortcuts and the focus. Screen positions are window pixels, y up.
#include <memory>
#include <vector>

#include "platform/math.h"

namespace cf {

class Button;
class GameObject;
class SceneManager;

// Every widget object of the live scenes' active canvases, bottom first: canvases by
// sort order, then hierarchy order (parents under their children, later siblings on top).
std::vector<GameObject*> widgetsInDrawOrder(const SceneManager& scenes);

// The topmost active raycast-target widget at a screen position, or nullptr.
GameObject* hitTestUi(const SceneManager& scenes, Vec2 screenPosition, Vec2 screenSize);

// The Button on `object` or the nearest one above it, or nullptr.
std::shared_ptr<Button> nearestButton(GameObject* object);

// Whether a click can reach `button` now: active, interactable, on a canvas, and a
// press at its centre is not taken by a widget drawn over it.
bool canBeReached(const SceneManager& scenes, const Button& button, Vec2 screenSize);

// The screen position of a widget's centre; throws std::invalid_argument without a RectTransform.
Vec2 widgetScreenCentre(const GameObject& widget, Vec2 screenSize);

}  // namespace cf
