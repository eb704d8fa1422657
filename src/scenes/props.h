#pragma once
// Decorative props of the sky: planets, rings and asteroids that turn and bob far
// from the track, so the flight has something to pass. They have no colliders and
// the default tag: the run never touches or reacts to them.
#include <cstdint>
#include <memory>

#include "platform/math.h"

namespace cf {
class GameObject;
class Scene;
struct Mesh;
}  // namespace cf

namespace cf::game {

// Low-poly meshes, flat shaded, centred on the origin, triangles wound outwards.
std::shared_ptr<Mesh> makePlanetMesh(float radius);                          // a once-subdivided icosahedron
std::shared_ptr<Mesh> makeRingMesh(float radius, float tubeRadius);          // a torus about the y axis
std::shared_ptr<Mesh> makeDiscMesh(int sides);                               // radius 1 in the xz plane, facing up
std::shared_ptr<Mesh> makeAnnulusMesh(float inner, float outer, int sides);  // a flat ring in the xz plane, facing up
std::shared_ptr<Mesh> makeAsteroidMesh(float radius, std::uint32_t seed);    // a lumpy icosahedron, same seed same rock

// One cluster (a planet, its ring, three asteroids) under `parent`, centred on
// `centre` in the parent's space.
void addPropCluster(Scene& scene, GameObject* parent, Vec3 centre, int index);

// The Gameplay scene's props: clusters on alternating sides along the whole
// length of the longest track, under a root object "Props".
void addSpaceProps(Scene& scene);

// The menu's props: one cluster behind the showroom, under a root "Props".
void addShowroomProps(Scene& scene, Vec3 centre);

}  // namespace cf::game
