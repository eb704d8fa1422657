#pragma once
// The scene builders' way to say how their interface differs on a phone: the
// arrangement component on a canvas, and placements, sizes and text sizes of named
// objects for one screen shape (services/ScreenArrangement.h). Canvas units.
#include <memory>
#include <string_view>

#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "scenes/gameplay_look.h"
#include "services/ScreenArrangement.h"

namespace cf::game::arrange {

using look::Placement;
using Shape = ScreenShape;

// Anchors on the canvas, as shares of its width and height from the bottom left.
inline constexpr Vec2 kCentre{0.5f, 0.5f};
inline constexpr Vec2 kTop{0.5f, 1.0f};
inline constexpr Vec2 kBottom{0.5f, 0.0f};
inline constexpr Vec2 kTopLeft{0.0f, 1.0f};
inline constexpr Vec2 kTopRight{1.0f, 1.0f};
inline constexpr Vec2 kBottomLeft{0.0f, 0.0f};
inline constexpr Vec2 kBottomRight{1.0f, 0.0f};

ScreenArrangement::Anchoring anchoring(const Placement& p);
// The canvas's arrangement, on the canvas's object; the canvas takes the upright reference.
std::shared_ptr<ScreenArrangement> addTo(GameObject& canvasObject);

// The first object of the scene named `name` (every name given here is one the
// scene builds: one that is missing is the builder's mistake and stops the game).
GameObject& named(Scene& scene, std::string_view name);
void put(ScreenArrangement& a, Scene& scene, Shape shape, std::string_view name, const Placement& p);
void size(ScreenArrangement& a, Scene& scene, Shape shape, std::string_view name, Vec2 size);
void font(ScreenArrangement& a, Scene& scene, Shape shape, std::string_view name, float size);
// A panel card with its title, body and a row of buttons, placed for a phone: the
// card's size, the body's rectangle and text, the row's buttons' size and pitch.
struct PanelShape {
    Vec2 card;
    Placement body;
    float bodyFont;
    Vec2 button;
    float buttonGap;
};
void panel(ScreenArrangement& a, Scene& scene, Shape shape, std::string_view name, const PanelShape& p);
// The settings panel of either scene (settings_panel.h): sideways in two columns
// (the volumes, the switches), upright in one.
void arrangeSettings(ScreenArrangement& a, Scene& scene);

}  // namespace cf::game::arrange
