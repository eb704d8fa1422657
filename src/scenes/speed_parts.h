#pragma once
// What makes a run feel fast, in the scene: the dust the ship flies through
// (the streaks' emitters "speed dust 0".."speed dust 3" under the ship's object, played by the
// SpeedDust component on that object), the wider view in the air (AirView on the
// camera's object) and the engine's pitch (EnginePitch on "Sounds").
#include "platform/game_object.h"
#include "platform/scene.h"
#include "scenes/run_worlds.h"

namespace cf::game {

inline constexpr int kSpeedDustSpouts = 4;  // "speed dust 0".."speed dust 3"

// About this many specks are in the air at once at the run's speed (each drawn
// as two triangles): four spouts, each with two or three dashes of five specks
// alive (a dash every 10 m, 1.5-1.6 s of life at 15 m/s).
inline constexpr int kSpeedDustSpecks = 47;

// The streaks' colour in `world`: a light version of its trim.
Color speedDustColour(const look::RunWorld& world);

// The streaks, the view and the pitch; the streaks take the colour of `world`.
void addSpeedParts(Scene& scene, GameObject& ship, GameObject& camera, GameObject& sounds, const look::RunWorld& world);

}  // namespace cf::game
