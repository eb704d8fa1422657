#pragma once
// The run's motion values, in one place: the scene builder hands them to the ship
// and the level designer plans gaps and obstacles around them.
// Units: metres, seconds, kilograms; impulses are scaled by the time step they act in.
#include "content/level_data.h"
#include "platform/math.h"

namespace cf::game::tuning {

inline constexpr float kMoveSpeed = 15.0f;  // forward speed of the ship
inline constexpr float kGravity = 37.5f;    // downward acceleration
inline constexpr float kShipMass = 1.0f;
inline constexpr float kUpspeed = 750.0f;    // x 0.02 s physics step = 15 m/s upward kick
inline constexpr float kDownspeed = 360.0f;  // x 1/60 s frame = 6 m/s downward on release;
                                             // x 0.02 s step = 7.2 m/s under the ceiling
inline constexpr float kCeiling = 10.0f;     // heights at or above this are pushed down
inline constexpr float kFallHeight = -2.0f;  // a ship model at or below this has fallen

// What a held jump from flat ground does with these values (kUpspeed * 0.02 / mass
// = 15 m/s, g = 37.5): apex 3.0 m above take-off after 0.4 s, back down after 0.8 s,
// 12 m forward. A tap (release two frames later) reaches about 1.1 m and 7 m.
inline constexpr float kFullJumpApex = 3.0f;
inline constexpr float kFullJumpDistance = 12.0f;

// Track geometry the level files are built on.
using game::kBlockThickness;                            // a surface at height h spans y h-1..h (content/level_data.h)
using game::kTrackWidth;                                // surfaces span x -2..2
inline constexpr Vec3 kShipCollider{1.2f, 0.5f, 2.0f};  // the ship body's box
inline constexpr Vec3 kShipStart{0.0f, 0.5f, 2.0f};     // body centre on the first block
inline constexpr Vec3 kCameraOffset{0.0f, 3.2f, -7.5f};

}  // namespace cf::game::tuning
