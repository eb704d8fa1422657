#pragma once
// Decorative props of the sky: planets, rings and asteroids that turn and bob far
// from the track, so the flight has something to pass. They have no colliders and
// the default tag: the run never touches or reacts to them.
#include <cstdint>
#include <memory>

#include "platform/math.h"
#include "scenes/run_worlds.h"

namespace cf {
class GameObject;
class Scene;
struct Mesh;
}  // namespace cf

namespace cf::game {

// Appends one flat-shaded triangle, wound so that its normal points away from
// `inside` (a point inside the solid).
void addOutwardTriangle(Mesh& mesh, Vec3 a, Vec3 b, Vec3 c, Vec3 inside);

// Low-poly meshes, flat shaded, centred on the origin, triangles wound outwards.
std::shared_ptr<Mesh> makePlanetMesh(float radius);                          // a once-subdivided icosahedron
std::shared_ptr<Mesh> makeDiscMesh(int sides);                               // radius 1 in the xz plane, facing up
std::shared_ptr<Mesh> makeAnnulusMesh(float inner, float outer, int sides);  // a flat ring in the xz plane, facing up
std::shared_ptr<Mesh> makeAsteroidMesh(float radius, std::uint32_t seed);    // a lumpy icosahedron, same seed same rock
// A torus about the y axis, `around` segments round it and `tube` round its tube.
std::shared_ptr<Mesh> makeRingMesh(float radius, float tubeRadius, int around = 32, int tube = 6);

// One cluster (a planet, its ring, three asteroids) under `parent`, centred on
// `centre` in the parent's space.
void addPropCluster(Scene& scene, GameObject* parent, Vec3 centre, int index);

// The Gameplay scene's props in the paints of the flown level's world: clusters on
// alternating sides along the whole length of the longest track, under a root
// object "Props". Their rings are coarser than the showroom's: seen from 60 m off
// the track in flight, the finer one's triangles are lost under the pixels.
void addSpaceProps(Scene& scene, const look::PropPaints& paints);

// The menu's props: one cluster behind the showroom, under a root "Props".
void addShowroomProps(Scene& scene, Vec3 centre);

}  // namespace cf::game
