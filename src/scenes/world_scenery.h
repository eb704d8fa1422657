#pragma once
// The scenery a run passes: static pieces standing beside and over the track at
// fixed places along it, so that at the ship's speed they stream past and show
// how fast it flies, and the trim rails running the level's length under the
// track. Decoration only: no colliders, no components, the default tag; nothing
// moves, so a paused run stays a still frame, and what lies past the fog is left
// out by the renderer like the track.
//
// Cheap by design: a handful of shared low-poly meshes (8 to 48 triangles), one
// material each per scene, a piece every 25 m on alternating sides and a big one
// every 80 to 100 m; in flight some 10 small and 3 big ones lie inside the fog.
#include "platform/math.h"
#include "scenes/run_worlds.h"

namespace cf {
class Scene;
}

namespace cf::game {

// Metres along z between pieces: small ones alternate sides, so each side has one
// every twice this.
inline constexpr float kSceneryStep = 25.0f;
// Metres past the finish the scenery goes on, where a cleared ship flies on.
inline constexpr float kSceneryPastFinish = 120.0f;

// Builds "Scenery" (a root) for a track flown from `startZ` to `endZ` (m): children
// "trim rail left <i>", "trim rail right <i>" (150 m each), then "scenery near <i>"
// and "scenery far <i>".
void addWorldScenery(Scene& scene, const look::RunWorld& world, float startZ, float endZ);

}  // namespace cf::game
