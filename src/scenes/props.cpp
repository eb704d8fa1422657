// The sky props: their meshes, materials, placement and loop motion, in one place.
#include "scenes/props.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "gameplay/rotationscript.h"
#include "platform/game_object.h"
#include "platform/rendering.h"
#include "platform/scene.h"

namespace cf::game {

void addOutwardTriangle(Mesh& mesh, Vec3 a, Vec3 b, Vec3 c, Vec3 inside) {
    Vec3 n = glm::cross(b - a, c - a);
    if (glm::dot(n, (a + b + c) / 3.0f - inside) < 0.0f) {
        std::swap(b, c);
        n = -n;
    }
    const float length = glm::length(n);
    n = length > 0.0f ? n / length : kUp;
    const auto base = static_cast<std::uint32_t>(mesh.positions.size());
    for (const Vec3& p : {a, b, c}) {
        mesh.positions.push_back(p);
        mesh.normals.push_back(n);
    }
    for (std::uint32_t i : {0u, 1u, 2u}) mesh.indices.push_back(base + i);
}

namespace {

using Face = std::array<std::uint32_t, 3>;

struct Polyhedron {
    std::vector<Vec3> vertices;  // unit length
    std::vector<Face> faces;
};

Polyhedron icosahedron() {
    const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
    Polyhedron p;
    for (Vec3 v : {Vec3{-1, t, 0}, Vec3{1, t, 0}, Vec3{-1, -t, 0}, Vec3{1, -t, 0}, Vec3{0, -1, t}, Vec3{0, 1, t},
                   Vec3{0, -1, -t}, Vec3{0, 1, -t}, Vec3{t, 0, -1}, Vec3{t, 0, 1}, Vec3{-t, 0, -1}, Vec3{-t, 0, 1}})
        p.vertices.push_back(glm::normalize(v));
    p.faces = {{0, 11, 5},  {0, 5, 1},  {0, 1, 7},  {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
               {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
               {3, 8, 9},   {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
    return p;
}

// Splits every face in four, pushing the new corners out to the unit sphere.
// Shared edges get their midpoint once, so the surface stays closed.
Polyhedron subdivide(const Polyhedron& in) {
    Polyhedron out{in.vertices, {}};
    std::vector<std::array<std::uint32_t, 3>> midpointOf;  // (low, high, index)
    auto midpoint = [&](std::uint32_t a, std::uint32_t b) {
        const std::uint32_t low = std::min(a, b), high = std::max(a, b);
        for (const auto& m : midpointOf)
            if (m[0] == low && m[1] == high) return m[2];
        const auto index = static_cast<std::uint32_t>(out.vertices.size());
        out.vertices.push_back(glm::normalize(in.vertices[a] + in.vertices[b]));
        midpointOf.push_back({low, high, index});
        return index;
    };
    for (const Face& f : in.faces) {
        const std::uint32_t ab = midpoint(f[0], f[1]), bc = midpoint(f[1], f[2]), ca = midpoint(f[2], f[0]);
        out.faces.push_back({f[0], ab, ca});
        out.faces.push_back({f[1], bc, ab});
        out.faces.push_back({f[2], ca, bc});
        out.faces.push_back({ab, bc, ca});
    }
    return out;
}

std::shared_ptr<Mesh> meshOf(const Polyhedron& p, const std::vector<float>& radii, std::string name) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = std::move(name);
    for (const Face& f : p.faces)
        addOutwardTriangle(*mesh, p.vertices[f[0]] * radii[f[0]], p.vertices[f[1]] * radii[f[1]],
                           p.vertices[f[2]] * radii[f[2]], Vec3{0.0f});
    return mesh;
}

// A small integer hash: rocks look random but every build makes the same ones.
float unitNoise(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return static_cast<float>(x & 0xffffffU) / static_cast<float>(0xffffffU);
}

std::shared_ptr<Material> glowing(const char* name, Color colour, float emission) {
    auto material = std::make_shared<Material>();
    material->name = name;
    material->color = colour;
    material->emission = emission;  // lit faces alone would vanish into the dark sky
    return material;
}

struct PropKit {
    std::shared_ptr<Mesh> planet, ring;
    std::array<std::shared_ptr<Mesh>, 3> asteroids;
    std::shared_ptr<Material> planetMaterial, ringMaterial, asteroidMaterial;
};

// Shared by every cluster of a scene: one mesh and one material per kind. The
// showroom's kit wears the first world's paints.
PropKit makeKit(const look::PropPaints& paints = look::kWorlds[0].props, int ringAround = 32, int ringTube = 6) {
    PropKit kit;
    kit.planet = makePlanetMesh(9.0f);
    kit.ring = makeRingMesh(15.0f, 0.8f, ringAround, ringTube);
    for (std::uint32_t i = 0; i < kit.asteroids.size(); ++i) kit.asteroids[i] = makeAsteroidMesh(1.6f, 17u + i);
    kit.planetMaterial = glowing("PropPlanet", paints.planet.color, paints.planet.emission);
    kit.ringMaterial = glowing("PropRing", paints.ring.color, paints.ring.emission);
    kit.asteroidMaterial = glowing("PropAsteroid", paints.asteroid.color, paints.asteroid.emission);
    return kit;
}

// The run's rings: 20 by 3 is 120 triangles against the showroom's 384.
constexpr int kRunRingAround = 20;
constexpr int kRunRingTube = 3;

// Turn and bob values, seconds per loop of the turn and per leg of the bob: slow
// enough to read as distant and heavy.
constexpr float kPlanetTurnSeconds = 60.0f;
constexpr float kRingTurnSeconds = 40.0f;
constexpr float kAsteroidTurnSeconds = 20.0f;
constexpr float kAsteroidBobHeight = 3.0f;  // m above where the rock was placed
constexpr float kAsteroidBobSeconds = 4.0f;
constexpr Vec3 kRingTilt{20.0f, 0.0f, 12.0f};  // degrees: a flat ring seen edge-on is a line

GameObject& addProp(Scene& scene, GameObject* parent, std::string name, Vec3 at, const std::shared_ptr<Mesh>& mesh,
                    const std::shared_ptr<Material>& material) {
    GameObject& object = scene.createObject(std::move(name), parent);
    object.transform().setLocalPosition(at);
    auto renderer = object.addComponent<MeshRenderer>();
    renderer->mesh = mesh;
    renderer->setMaterial(material);
    return object;
}

rotationscript& turn(GameObject& object, Vec3 degreesPerLoop, float seconds) {
    auto motion = object.addComponent<rotationscript>();
    motion->isRotate = true;
    motion->raxisX = degreesPerLoop.x;
    motion->raxisY = degreesPerLoop.y;
    motion->raxisZ = degreesPerLoop.z;
    motion->rspeed = seconds;
    return *motion;
}

void addCluster(Scene& scene, GameObject* parent, const PropKit& kit, Vec3 centre, int index) {
    const std::string suffix = " " + std::to_string(index);
    // The turn tween starts from the current rotation, so a tilt set here stays.
    GameObject& planet = addProp(scene, parent, "planet" + suffix, centre, kit.planet, kit.planetMaterial);
    turn(planet, {0.0f, 360.0f, 0.0f}, kPlanetTurnSeconds);

    // The ring sits in a tilted holder and spins inside it, so the tilt survives the turn.
    GameObject& holder = scene.createObject("ring holder" + suffix, parent);
    holder.transform().setLocalPosition(centre);
    holder.transform().setLocalEulerAngles(kRingTilt);
    GameObject& ring = addProp(scene, &holder, "ring" + suffix, Vec3{0.0f}, kit.ring, kit.ringMaterial);
    turn(ring, {0.0f, 360.0f, 0.0f}, kRingTurnSeconds);

    const std::array<Vec3, 3> rockOffsets{Vec3{-16.0f, -6.0f, 18.0f}, Vec3{14.0f, 9.0f, -24.0f},
                                          Vec3{18.0f, -3.0f, 30.0f}};
    for (std::size_t i = 0; i < rockOffsets.size(); ++i) {
        const Vec3 at = centre + rockOffsets[i];
        GameObject& rock = addProp(scene, parent, "asteroid" + suffix + "." + std::to_string(i), at, kit.asteroids[i],
                                   kit.asteroidMaterial);
        // Each rock tumbles about its own axis; odd ones spin the other way.
        const float sign = (i % 2 == 0) ? 1.0f : -1.0f;
        rotationscript& motion =
            turn(rock, Vec3{120.0f, 360.0f * sign, 60.0f}, kAsteroidTurnSeconds + 5.0f * static_cast<float>(i));
        motion.isMove = true;
        motion.axisX = at.x;
        motion.axisY = at.y + kAsteroidBobHeight;
        motion.axisZ = at.z;
        motion.speed = kAsteroidBobSeconds + static_cast<float>(i);
    }
}

// Along the track: a cluster every 150 m, alternating sides, out to just past the
// longest level (about 1300 m), high and wide enough that the chase camera never
// flies through one.
constexpr float kClusterSpacing = 150.0f;
constexpr float kPropsEndZ = 1400.0f;
constexpr float kSideOffset = 60.0f;
constexpr std::array<float, 3> kHeights{24.0f, 30.0f, 18.0f};

}  // namespace

std::shared_ptr<Mesh> makePlanetMesh(float radius) {
    const Polyhedron p = subdivide(icosahedron());
    return meshOf(p, std::vector<float>(p.vertices.size(), radius), "planet");
}

std::shared_ptr<Mesh> makeAsteroidMesh(float radius, std::uint32_t seed) {
    const Polyhedron p = icosahedron();
    std::vector<float> radii;
    for (std::uint32_t i = 0; i < p.vertices.size(); ++i)
        radii.push_back(radius * (0.65f + 0.6f * unitNoise(seed * 131u + i)));
    return meshOf(p, radii, "asteroid " + std::to_string(seed));
}

std::shared_ptr<Mesh> makeRingMesh(float radius, float tubeRadius, int around, int tube) {
    const int segments = std::max(around, 3), sides = std::max(tube, 3);
    constexpr float kTau = 6.28318530718f;
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "ring";
    auto point = [&](int i, int j) {
        const float u = kTau * static_cast<float>(i % segments) / static_cast<float>(segments);
        const float v = kTau * static_cast<float>(j % sides) / static_cast<float>(sides);
        const float r = radius + tubeRadius * std::cos(v);
        return Vec3{r * std::cos(u), tubeRadius * std::sin(v), r * std::sin(u)};
    };
    for (int i = 0; i < segments; ++i) {
        // Inside the tube: its centre line halfway along this segment.
        const float u = kTau * (static_cast<float>(i) + 0.5f) / static_cast<float>(segments);
        const Vec3 tubeCentre{radius * std::cos(u), 0.0f, radius * std::sin(u)};
        for (int j = 0; j < sides; ++j) {
            addOutwardTriangle(*mesh, point(i, j), point(i + 1, j), point(i + 1, j + 1), tubeCentre);
            addOutwardTriangle(*mesh, point(i, j), point(i + 1, j + 1), point(i, j + 1), tubeCentre);
        }
    }
    return mesh;
}

std::shared_ptr<Mesh> makeDiscMesh(int sides) {
    constexpr float kTau = 6.28318530718f;
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "disc";
    const auto rim = [&](int i) {
        const float u = kTau * static_cast<float>(i % sides) / static_cast<float>(sides);
        return Vec3{std::cos(u), 0.0f, std::sin(u)};
    };
    for (int i = 0; i < sides; ++i) addOutwardTriangle(*mesh, Vec3{0.0f}, rim(i), rim(i + 1), Vec3{0.0f, -1.0f, 0.0f});
    return mesh;
}

std::shared_ptr<Mesh> makeAnnulusMesh(float inner, float outer, int sides) {
    constexpr float kTau = 6.28318530718f;
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "annulus";
    const auto at = [&](int i, float r) {
        const float u = kTau * static_cast<float>(i % sides) / static_cast<float>(sides);
        return Vec3{r * std::cos(u), 0.0f, r * std::sin(u)};
    };
    const Vec3 below{0.0f, -1.0f, 0.0f};
    for (int i = 0; i < sides; ++i) {
        addOutwardTriangle(*mesh, at(i, inner), at(i, outer), at(i + 1, outer), below);
        addOutwardTriangle(*mesh, at(i, inner), at(i + 1, outer), at(i + 1, inner), below);
    }
    return mesh;
}

void addPropCluster(Scene& scene, GameObject* parent, Vec3 centre, int index) {
    addCluster(scene, parent, makeKit(), centre, index);
}

void addSpaceProps(Scene& scene, const look::PropPaints& paints) {
    const PropKit kit = makeKit(paints, kRunRingAround, kRunRingTube);
    GameObject& root = scene.createObject("Props");
    int index = 0;
    for (float z = 0.0f; z <= kPropsEndZ; z += kClusterSpacing, ++index) {
        const float side = (index % 2 == 0) ? 1.0f : -1.0f;
        const Vec3 centre{side * kSideOffset, kHeights[static_cast<std::size_t>(index) % kHeights.size()], z};
        addCluster(scene, &root, kit, centre, index);
    }
}

void addShowroomProps(Scene& scene, Vec3 centre) {
    GameObject& root = scene.createObject("Props");
    addPropCluster(scene, &root, centre, 0);
}

}  // namespace cf::game
