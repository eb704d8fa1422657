#pragma once
// Builds a level's track into a scene: one static box object per piece.
#include <memory>

#include "content/level_data.h"
#include "platform/game_object.h"
#include "platform/rendering.h"
#include "platform/scene.h"

namespace cf::game {

// What the track is drawn with; the scene builder supplies it. The colour rule reads
// material names, so builtGreen/obstacleGreen must contain "SpaceshipGreen" and
// builtBlue/obstacleBlue "SpaceshipBluea".
struct TrackLook {
    std::shared_ptr<Material> builtGreen, builtBlue;        // surfaces
    std::shared_ptr<Material> obstacleGreen, obstacleBlue;  // obstacles
    std::shared_ptr<Material> finish;
    std::shared_ptr<Mesh> block;     // a unit box; each piece scales it to its size
    std::shared_ptr<Mesh> obstacle;  // within the unit box too; empty: the block
    std::shared_ptr<Mesh> gate;      // the finish; empty: the block
    // An obstacle's hazard look, drawn over it and beside it; none without `hazard`.
    // They are never painted: their material names hold no colour word.
    std::shared_ptr<Material> hazard;  // the striped paint of hazards
    std::shared_ptr<Mesh> hazardBody;  // within the unit box, over the obstacle's own mesh
    std::shared_ptr<Mesh> post;        // metres: a post standing on y = 0
    std::shared_ptr<Material> beacon;  // the glowing lamp on top of each post
    std::shared_ptr<Mesh> beaconMesh;  // metres, on the post's top
    // A star's look, within the unit box its object scales to kStarSize; none: unseen.
    std::shared_ptr<Material> star;
    std::shared_ptr<Mesh> starMesh;
};

// Creates "level<N>" (active) under `parent` (nullptr: a root) with one child per
// piece, surfaces first, then obstacles, then the finish:
//   "surface <i>"  tag "surface"     "obstacle <i>"  tag "destroysip"     "finish"  tag "Finish"
// An obstacle, given look.hazard, also holds "hazard" (look.hazardBody over its own
// mesh), and the track holds beside it "hazard posts" (a look.post just outside
// each side, standing on the obstacle's foot) and "beacons" (a look.beaconMesh on
// each): decoration only, with no collider and the default tag. Posts and beacons
// come after the obstacle among the track's children.
// After the finish come the stars (only with a look.star), "star <i>" tag "star" in the level's order, each
// a static trigger cube of kStarSize at its centre (the ship flies through it) with
// its look in a child "star look" (look.starMesh), which a run may turn.
// Each child sits at the piece's centre with localScale = the piece's size, and holds
// a MeshRenderer (look.block and the material of its built colour, shared) and a
// static BoxCollider of size 1 (the collider takes the object's scale). The pieces'
// renderers and the hazards' are static (MeshRenderer::isStatic); the stars' are not.
// Returns the root, owned by the scene.
GameObject& buildTrack(Scene& scene, GameObject* parent, const LevelData& level, const TrackLook& look);

}  // namespace cf::game
