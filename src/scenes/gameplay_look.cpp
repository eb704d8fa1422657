// The run's paints, flames and materials.
#include "scenes/gameplay_look.h"

#include <cmath>

#include "content/ship_meshes.h"

namespace cf::game::look {

// The second colour of each pair (orange, blue, purple) carries stripes, so the two
// states of a pair differ by more than hue. The black slot is a dark slate that
// glows a little: drawn in flight it stands 3:1 clear of every world's dark sky,
// as a true black could not.
const std::array<Paint, kColourSlots> kPaints = {{
    {{0.90f, 0.12f, 0.10f, 1.0f}, 0.15f, SurfacePattern::None},     // red
    {{1.00f, 0.55f, 0.08f, 1.0f}, 0.15f, SurfacePattern::Stripes},  // orange
    {{0.12f, 0.40f, 1.00f, 1.0f}, 0.15f, SurfacePattern::Stripes},  // blue
    {{0.15f, 0.85f, 0.25f, 1.0f}, 0.15f, SurfacePattern::None},     // green
    {{0.21f, 0.21f, 0.26f, 1.0f}, 0.60f, SurfacePattern::None},     // black
    {{0.74f, 0.30f, 1.00f, 1.0f}, 0.15f, SurfacePattern::Stripes},  // purple
}};

// Measured in tests/content/colour_assist_test.cpp: the two colours of each pair
// stay at least 3:1 apart in luminance under normal vision and simulated
// protanopia, deuteranopia and tritanopia.
const std::array<AssistPaint, kColourSlots> kAssistPaints = {{
    {{0.72f, 0.06f, 0.05f, 1.0f}, SurfacePattern::Dots},     // red, darker
    {{1.00f, 0.78f, 0.30f, 1.0f}, SurfacePattern::Stripes},  // orange, lighter
    {{0.10f, 0.28f, 0.92f, 1.0f}, SurfacePattern::Stripes},  // blue, darker
    {{0.40f, 0.98f, 0.50f, 1.0f}, SurfacePattern::Dots},     // green, lighter
    {{0.21f, 0.21f, 0.26f, 1.0f}, SurfacePattern::Dots},     // black
    {{0.90f, 0.72f, 1.00f, 1.0f}, SurfacePattern::Stripes},  // purple, much lighter
}};

const std::array<Color, kColourSlots> kFlameColours = {{
    {0.25f, 0.55f, 1.00f, 1.0f},  // blue
    {0.30f, 1.00f, 0.40f, 1.0f},  // green
    {1.00f, 0.60f, 0.10f, 1.0f},  // orange
    {1.00f, 0.18f, 0.10f, 1.0f},  // red
    {0.32f, 0.32f, 0.36f, 1.0f},  // grey-black
    {0.72f, 0.30f, 1.00f, 1.0f},  // purple
}};

// Accents that are none of the six paints: silver, gold, ice, rose, lime-white and
// so on, so a hull keeps its own look in every colour state.
const std::array<Color, 13> kTrimColours = {{
    {0.92f, 0.93f, 0.96f, 1.0f},
    {1.00f, 0.84f, 0.35f, 1.0f},
    {0.62f, 0.95f, 1.00f, 1.0f},
    {1.00f, 0.66f, 0.82f, 1.0f},
    {0.86f, 1.00f, 0.62f, 1.0f},
    {0.75f, 0.78f, 0.86f, 1.0f},
    {1.00f, 0.95f, 0.70f, 1.0f},
    {0.80f, 0.72f, 1.00f, 1.0f},
    {0.55f, 1.00f, 0.85f, 1.0f},
    {1.00f, 0.76f, 0.55f, 1.0f},
    {0.96f, 0.96f, 0.80f, 1.0f},
    {0.70f, 0.86f, 1.00f, 1.0f},
    {0.98f, 0.80f, 0.98f, 1.0f},
}};

const EmitterLook kFlame{{1.0f, 1.0f, 1.0f, 1.0f}, 0.25f, 6.0f, 0.25f, 60.0f, 8.0f, 0, true};
const EmitterLook kBigFlame{{1.0f, 0.75f, 0.35f, 1.0f}, 0.0f, 8.0f, 0.45f, 80.0f, 12.0f, 0, true};
const EmitterLook kWhiteFlame{{1.0f, 1.0f, 1.0f, 1.0f}, 0.0f, 8.0f, 0.40f, 80.0f, 12.0f, 0, true};
const EmitterLook kExplosion{{1.0f, 0.55f, 0.15f, 1.0f}, 0.9f, 9.0f, 0.5f, 0.0f, 180.0f, 80, false};

namespace {

// Track paints: every block and obstacle has glowing edges and lines across its top.
std::shared_ptr<Material> material(const char* name, const Paint& paint, const AssistPaint& assist) {
    auto made = std::make_shared<Material>(Material{name, paint.color, paint.emission, paint.pattern});
    made->assist = Material::AssistLook{assist.color, assist.pattern};
    made->edgeWidth = kTrackEdgeWidth;
    return made;
}

// The ship flies over blocks of its own colour: a lighter tint and a stronger glow
// keep it standing out from them.
Color lighter(Color colour) {
    const Color mixed = glm::mix(colour, Color(1.0f), 0.15f);
    return {mixed.r, mixed.g, mixed.b, 1.0f};
}
std::shared_ptr<Material> shipMaterial(const char* name, const Paint& paint, const AssistPaint& assist) {
    auto made = std::make_shared<Material>(Material{name, lighter(paint.color), paint.emission + 0.25f, paint.pattern});
    made->assist = Material::AssistLook{lighter(assist.color), assist.pattern};
    return made;
}

// An obstacle wears the track's paint only on its foot, the run's colour rules
// paint it; above that it is a hazard-striped crate with a row of spikes, and
// posts with red lamps stand beside it. All within the unit box a piece scales
// to its size, as the collider is.
std::shared_ptr<Mesh> obstacleMesh() {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "obstacle";
    addBox(*mesh, {0.0f, -0.42f, 0.0f}, {1.0f, 0.16f, 1.0f});
    return mesh;
}
std::shared_ptr<Mesh> hazardBodyMesh() {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "obstacle hazard";
    addBox(*mesh, {0.0f, -0.14f, 0.0f}, {0.96f, 0.4f, 0.92f});
    for (float x : {-0.3f, 0.0f, 0.3f}) addPrism(*mesh, {x, 0.2f, 0.0f}, 0.18f, 0.86f, 3);
    return mesh;
}
std::shared_ptr<Mesh> postMesh() {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "hazard post";
    addBox(*mesh, {0.0f, 1.1f, 0.0f}, {0.22f, 2.2f, 0.22f});
    return mesh;
}
std::shared_ptr<Mesh> beaconMesh() {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "beacon";
    addBox(*mesh, {0.0f, 2.4f, 0.0f}, {0.42f, 0.4f, 0.42f});
    return mesh;
}

void addTriangle(Mesh& mesh, Vec3 a, Vec3 b, Vec3 c) {
    const Vec3 normal = glm::normalize(glm::cross(b - a, c - a));
    const auto base = static_cast<std::uint32_t>(mesh.positions.size());
    for (const Vec3& p : {a, b, c}) {
        mesh.positions.push_back(p);
        mesh.normals.push_back(normal);
    }
    for (std::uint32_t i = 0; i < 3; ++i) mesh.indices.push_back(base + i);
}

// A five-pointed star standing upright, facing the ship, a little thick, within the
// unit box; its faces are bevelled towards the middle so it catches the light.
std::shared_ptr<Mesh> starMesh() {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "star";
    constexpr int kPoints = 5;
    constexpr float kOuter = 0.5f, kInner = 0.21f, kDepth = 0.16f;
    std::array<Vec3, 2 * kPoints> rim{};
    for (int i = 0; i < 2 * kPoints; ++i) {
        const float angle = glm::pi<float>() * static_cast<float>(i) / kPoints;
        const float r = i % 2 == 0 ? kOuter : kInner;
        rim[static_cast<std::size_t>(i)] = {r * std::sin(angle), r * std::cos(angle), 0.0f};
    }
    const Vec3 front{0.0f, 0.0f, -kDepth}, back{0.0f, 0.0f, kDepth};
    for (std::size_t i = 0; i < rim.size(); ++i) {
        const Vec3 a = rim[i], b = rim[(i + 1) % rim.size()];
        addTriangle(*mesh, front, b, a);
        addTriangle(*mesh, back, a, b);
    }
    return mesh;
}

// The finish: two posts and a lintel, open in the middle for the ship to fly into.
std::shared_ptr<Mesh> gateMesh() {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "gate";
    addBox(*mesh, {-0.42f, 0.0f, 0.0f}, {0.16f, 1.0f, 1.0f});
    addBox(*mesh, {0.42f, 0.0f, 0.0f}, {0.16f, 1.0f, 1.0f});
    addBox(*mesh, {0.0f, 0.42f, 0.0f}, {1.0f, 0.16f, 1.0f});
    return mesh;
}

}  // namespace

GameplayLook makeGameplayLook() {
    GameplayLook look;
    for (int slot = 0; slot < kColourSlots; ++slot) {
        const auto i = static_cast<std::size_t>(slot);
        Paint hull = kPaints[i];
        AssistPaint assistedHull = kAssistPaints[i];
        if (slot == 4) hull.color = assistedHull.color = kShipBlack;
        look.shipMaterials.push_back(shipMaterial(kShipMaterialNames[i], hull, assistedHull));
        look.trackMaterials.push_back(material(kTrackMaterialNames[i], kPaints[i], kAssistPaints[i]));
    }
    look.flameColours.assign(kFlameColours.begin(), kFlameColours.end());

    // Blocks wear these for the scene's first frame only, until the run paints them.
    const Paint green = kPaints[3];
    const Paint blue = kPaints[2];
    look.track.builtGreen = material("BuiltSpaceshipGreen", green, kAssistPaints[3]);
    look.track.builtBlue = material("BuiltSpaceshipBluea", blue, kAssistPaints[2]);
    look.track.obstacleGreen = material("ObstacleSpaceshipGreen", green, kAssistPaints[3]);
    look.track.obstacleBlue = material("ObstacleSpaceshipBluea", blue, kAssistPaints[2]);
    look.track.finish =
        std::make_shared<Material>(Material{"Finish", {1.0f, 0.95f, 0.80f, 1.0f}, 0.8f, SurfacePattern::Dots});
    static const std::shared_ptr<Mesh> block = [] {
        auto mesh = Mesh::box(Vec3{1.0f});
        mesh->name = "block";
        return mesh;
    }();
    look.track.block = block;
    static const std::shared_ptr<Mesh> obstacle = obstacleMesh();
    static const std::shared_ptr<Mesh> gate = gateMesh();
    look.track.obstacle = obstacle;
    look.track.gate = gate;
    look.track.hazard =
        std::make_shared<Material>(Material{"Hazard", {1.0f, 0.78f, 0.05f, 1.0f}, 0.55f, SurfacePattern::Hazard});
    look.track.beacon =
        std::make_shared<Material>(Material{"HazardBeacon", {1.0f, 0.12f, 0.08f, 1.0f}, 1.6f, SurfacePattern::None});
    static const std::shared_ptr<Mesh> hazardBody = hazardBodyMesh();
    static const std::shared_ptr<Mesh> post = postMesh();
    static const std::shared_ptr<Mesh> beacon = beaconMesh();
    look.track.hazardBody = hazardBody;
    look.track.post = post;
    look.track.beaconMesh = beacon;
    look.track.star =
        std::make_shared<Material>(Material{"Star", {1.0f, 0.82f, 0.22f, 1.0f}, 0.9f, SurfacePattern::None});
    static const std::shared_ptr<Mesh> star = starMesh();
    look.track.starMesh = star;
    return look;
}

}  // namespace cf::game::look
