// The passing scenery of each world: its meshes, paints and places along the track.
#include "scenes/world_scenery.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "content/level_data.h"
#include "platform/game_object.h"
#include "platform/rendering.h"
#include "platform/scene.h"
#include "scenes/props.h"

namespace cf::game {

namespace {

// Eight corners: the bottom face's four round it, then the top face's in the same
// order; twelve triangles.
void addSolid(Mesh& mesh, const std::array<Vec3, 8>& c) {
    Vec3 inside{0.0f};
    for (const Vec3& p : c) inside += p / 8.0f;
    constexpr std::array<std::array<int, 4>, 6> kFaces{
        {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}}};
    for (const auto& f : kFaces) {
        const auto at = [&](int i) { return c[static_cast<std::size_t>(f[static_cast<std::size_t>(i)])]; };
        addOutwardTriangle(mesh, at(0), at(1), at(2), inside);
        addOutwardTriangle(mesh, at(0), at(2), at(3), inside);
    }
}

// A square column from `bottom` to `top` (y, m), `low` and `high` m across at each end.
void addColumn(Mesh& mesh, Vec3 foot, float height, float low, float high) {
    const float a = 0.5f * low, b = 0.5f * high;
    const float y0 = foot.y, y1 = foot.y + height;
    addSolid(mesh,
             {Vec3{foot.x - a, y0, foot.z - a}, Vec3{foot.x + a, y0, foot.z - a}, Vec3{foot.x + a, y0, foot.z + a},
              Vec3{foot.x - a, y0, foot.z + a}, Vec3{foot.x - b, y1, foot.z - b}, Vec3{foot.x + b, y1, foot.z - b},
              Vec3{foot.x + b, y1, foot.z + b}, Vec3{foot.x - b, y1, foot.z + b}});
}

void addBar(Mesh& mesh, Vec3 centre, Vec3 size) {
    const Vec3 h = 0.5f * size;
    addSolid(mesh, {centre + Vec3{-h.x, -h.y, -h.z}, centre + Vec3{h.x, -h.y, -h.z}, centre + Vec3{h.x, -h.y, h.z},
                    centre + Vec3{-h.x, -h.y, h.z}, centre + Vec3{-h.x, h.y, -h.z}, centre + Vec3{h.x, h.y, -h.z},
                    centre + Vec3{h.x, h.y, h.z}, centre + Vec3{-h.x, h.y, h.z}});
}

// Eight faces: a diamond with its points `half` m from the centre along each axis.
void addDiamond(Mesh& mesh, Vec3 centre, Vec3 half) {
    const std::array<Vec3, 4> waist{centre + Vec3{half.x, 0, 0}, centre + Vec3{0, 0, half.z},
                                    centre + Vec3{-half.x, 0, 0}, centre + Vec3{0, 0, -half.z}};
    const Vec3 top = centre + Vec3{0, half.y, 0}, bottom = centre - Vec3{0, half.y, 0};
    for (std::size_t i = 0; i < waist.size(); ++i) {
        const Vec3 a = waist[i], b = waist[(i + 1) % waist.size()];
        addOutwardTriangle(mesh, a, b, top, centre);
        addOutwardTriangle(mesh, a, b, bottom, centre);
    }
}

std::shared_ptr<Mesh> sceneryMesh(const char* name) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = name;
    return mesh;
}

// A lamp post of 20 triangles: a slim column from 4 m under the track's level to
// 3 m over it, a diamond lamp on top.
std::shared_ptr<Mesh> pylonMesh() {
    auto mesh = sceneryMesh("scenery pylon");
    addColumn(*mesh, {0.0f, -4.0f, 0.0f}, 7.0f, 0.26f, 0.18f);
    addDiamond(*mesh, {0.0f, 3.45f, 0.0f}, {0.34f, 0.45f, 0.34f});
    return mesh;
}
// A tapering spire, 30 m from its foot below the track's level: 12 triangles.
std::shared_ptr<Mesh> spireMesh() {
    auto mesh = sceneryMesh("scenery spire");
    addColumn(*mesh, {0.0f, -8.0f, 0.0f}, 30.0f, 1.8f, 0.25f);
    return mesh;
}
// A leaning crystal, 3.2 m tall: 8 triangles.
std::shared_ptr<Mesh> shardMesh() {
    auto mesh = sceneryMesh("scenery shard");
    addDiamond(*mesh, Vec3{0.0f}, {0.55f, 1.6f, 0.45f});
    return mesh;
}
// An arch over the track: posts 13 m apart, a lintel 14 m up, over the chase camera
// even when the ship is pushed down from the ceiling (10 m). 36 triangles.
std::shared_ptr<Mesh> archMesh() {
    auto mesh = sceneryMesh("scenery arch");
    addColumn(*mesh, {-6.6f, -6.0f, 0.0f}, 20.0f, 1.0f, 0.7f);
    addColumn(*mesh, {6.6f, -6.0f, 0.0f}, 20.0f, 1.0f, 0.7f);
    addBar(*mesh, {0.0f, 14.3f, 0.0f}, {14.4f, 0.8f, 0.9f});
    return mesh;
}
// A floating beacon: 8 triangles.
std::shared_ptr<Mesh> floatingBeaconMesh() {
    auto mesh = sceneryMesh("scenery beacon");
    addDiamond(*mesh, Vec3{0.0f}, {0.55f, 0.75f, 0.55f});
    return mesh;
}
// A hoop round the track, 10.5 m across its radius, in the x-y plane once turned:
// centred 3.5 m up, its top passes over the chase camera even at the ceiling. 48 triangles.
std::shared_ptr<Mesh> hoopMesh() {
    auto mesh = makeRingMesh(10.5f, 0.4f, 8, 3);
    mesh->name = "scenery hoop";
    return mesh;
}
std::shared_ptr<Mesh> railMesh() {
    auto mesh = Mesh::box(Vec3{1.0f});
    mesh->name = "trim rail";
    return mesh;
}

std::shared_ptr<Material> sceneryPaint(const char* name, const look::Glow& glow) {
    return std::make_shared<Material>(Material{name, glow.color, glow.emission, SurfacePattern::None});
}

GameObject& placePiece(Scene& scene, GameObject& root, std::string name, const std::shared_ptr<Mesh>& mesh,
                       const std::shared_ptr<Material>& material, Vec3 at, Vec3 eulerDegrees = Vec3{0.0f},
                       Vec3 scale = Vec3{1.0f}) {
    GameObject& object = scene.createObject(std::move(name), &root);
    object.transform().setLocalPosition(at);
    object.transform().setLocalEulerAngles(eulerDegrees);
    object.transform().setLocalScale(scale);
    auto renderer = object.addComponent<MeshRenderer>();
    renderer->mesh = mesh;
    renderer->setMaterial(material);
    renderer->isStatic = true;  // stands where it is: drawn merged with its neighbours
    return object;
}

struct Layout {
    std::shared_ptr<Mesh> near, far;
    float nearX, nearY;  // m: off the track's centre line, and up
    float farStep;       // m between big pieces
    float farX, farY;    // m: 0 across the track (arches, hoops)
    bool farAlternates;  // spires stand on alternating sides
    bool nearLeans;      // shards lean and turn each their own way
    Vec3 farTurn;        // degrees
};

Layout layoutOf(look::SceneryKind kind) {
    static const std::shared_ptr<Mesh> pylon = pylonMesh(), spire = spireMesh(), shard = shardMesh(), arch = archMesh(),
                                       beacon = floatingBeaconMesh(), hoop = hoopMesh();
    switch (kind) {
        case look::SceneryKind::Shards:
            return {shard, arch, 5.5f, -0.6f, 80.0f, 0.0f, 0.0f, false, true, Vec3{0.0f}};
        case look::SceneryKind::Hoops:
            return {beacon, hoop, 6.0f, 2.6f, 100.0f, 0.0f, 3.5f, false, false, Vec3{90.0f, 0.0f, 22.5f}};
        case look::SceneryKind::Pylons:
        default:
            return {pylon, spire, 6.5f, 0.0f, 90.0f, 24.0f, 0.0f, true, false, Vec3{0.0f}};
    }
}

// Rails 2.7 m either side of the centre line, under the lowest block's underside.
constexpr float kRailX = 0.5f * kTrackWidth + 0.7f;
constexpr float kRailY = kMinTrackHeight - kBlockThickness - 0.8f;
constexpr float kRailThickness = 0.16f;
// Each rail in lengths of this many metres, so that those past the fog are left out.
constexpr float kRailPiece = 150.0f;

}  // namespace

void addWorldScenery(Scene& scene, const look::RunWorld& world, float startZ, float endZ) {
    GameObject& root = scene.createObject("Scenery");
    static const std::shared_ptr<Mesh> rail = railMesh();
    const auto trim = sceneryPaint("SceneryTrim", world.trim);
    int piece = 0;
    for (float z = startZ; z < endZ; z += kRailPiece, ++piece) {
        const float length = std::min(kRailPiece, endZ - z);
        for (const float side : {-1.0f, 1.0f})
            placePiece(scene, root,
                       std::string(side < 0.0f ? "trim rail left " : "trim rail right ") + std::to_string(piece), rail,
                       trim, {side * kRailX, kRailY, z + 0.5f * length}, Vec3{0.0f},
                       {kRailThickness, kRailThickness, length});
    }

    const Layout layout = layoutOf(world.scenery);
    const auto near = sceneryPaint("SceneryNear", world.near);
    const auto far = sceneryPaint("SceneryFar", world.far);
    int index = 0;
    for (float z = startZ + 0.5f * kSceneryStep; z < endZ; z += kSceneryStep, ++index) {
        const float side = index % 2 == 0 ? 1.0f : -1.0f;
        // The shards' lean and turn follow the index, so every build places the same.
        const Vec3 turn = layout.nearLeans ? Vec3{8.0f * std::sin(1.7f * static_cast<float>(index)),
                                                  37.0f * static_cast<float>(index),
                                                  side * (10.0f + 6.0f * std::cos(2.3f * static_cast<float>(index)))}
                                           : Vec3{0.0f, 45.0f * static_cast<float>(index % 2), 0.0f};
        placePiece(scene, root, "scenery near " + std::to_string(index), layout.near, near,
                   {side * layout.nearX, layout.nearY, z}, turn);
    }
    index = 0;
    for (float z = startZ + 0.5f * layout.farStep; z < endZ; z += layout.farStep, ++index) {
        const float side = layout.farAlternates && index % 2 == 1 ? -1.0f : 1.0f;
        placePiece(scene, root, "scenery far " + std::to_string(index), layout.far, far,
                   {side * layout.farX, layout.farY, z}, layout.farTurn);
    }
}

}  // namespace cf::game
