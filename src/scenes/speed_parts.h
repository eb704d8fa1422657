#pragma once
// What makes a run feel fast, in the scene: the dust the ship flies through
// (the streaks' emitters "speed dust 0".."speed dust 3" under the ship's object, played by the
// SpeedDust component on that object), the wider view in the air (AirView on the
// camera's object) and the engine's pitch (EnginePitch on "Sounds").
#include "platform/game_object.h"
#include "platform/scene.h"

namespace cf::game {

inline constexpr int kSpeedDustSpouts = 4;  // "speed dust 0".."speed dust 3"

// About this many specks are in the air at once at the run's speed (each drawn
// as two triangles): four spouts, each with two or three dashes of five specks
// alive (a dash every 10 m, 1.7 s of life at 15 m/s).
inline constexpr int kSpeedDustSpecks = 52;

void addSpeedParts(Scene& scene, GameObject& ship, GameObject& camera, GameObject& sounds);

}  // namespace cf::game
