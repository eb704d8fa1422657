// The run's paints, flames and materials.
#include "scenes/gameplay_look.h"

#include "content/ship_meshes.h"

namespace cf::game::look {

// The second colour of each pair (orange, blue, purple) carries stripes, so the two
// states of a pair differ by more than hue. The black slot glows a little so its
// edges stay visible against the night sky of the track.
const std::array<Paint, kColourSlots> kPaints = {{
    {{0.90f, 0.12f, 0.10f, 1.0f}, 0.15f, SurfacePattern::None},     // red
    {{1.00f, 0.55f, 0.08f, 1.0f}, 0.15f, SurfacePattern::Stripes},  // orange
    {{0.12f, 0.40f, 1.00f, 1.0f}, 0.15f, SurfacePattern::Stripes},  // blue
    {{0.15f, 0.85f, 0.25f, 1.0f}, 0.15f, SurfacePattern::None},     // green
    {{0.09f, 0.09f, 0.12f, 1.0f}, 0.60f, SurfacePattern::None},     // black
    {{0.62f, 0.20f, 0.90f, 1.0f}, 0.15f, SurfacePattern::Stripes},  // purple
}};

// Measured in tests/content/colour_assist_test.cpp: the two colours of each pair
// stay at least 3:1 apart in luminance under normal vision and simulated
// protanopia, deuteranopia and tritanopia.
const std::array<AssistPaint, kColourSlots> kAssistPaints = {{
    {{0.72f, 0.06f, 0.05f, 1.0f}, SurfacePattern::Dots},     // red, darker
    {{1.00f, 0.78f, 0.30f, 1.0f}, SurfacePattern::Stripes},  // orange, lighter
    {{0.08f, 0.24f, 0.85f, 1.0f}, SurfacePattern::Stripes},  // blue, darker
    {{0.40f, 0.98f, 0.50f, 1.0f}, SurfacePattern::Dots},     // green, lighter
    {{0.09f, 0.09f, 0.12f, 1.0f}, SurfacePattern::Dots},     // black
    {{0.82f, 0.58f, 1.00f, 1.0f}, SurfacePattern::Stripes},  // purple, much lighter
}};

const std::array<Color, kColourSlots> kFlameColours = {{
    {0.25f, 0.55f, 1.00f, 1.0f},  // blue
    {0.30f, 1.00f, 0.40f, 1.0f},  // green
    {1.00f, 0.60f, 0.10f, 1.0f},  // orange
    {1.00f, 0.18f, 0.10f, 1.0f},  // red
    {0.32f, 0.32f, 0.36f, 1.0f},  // grey-black
    {0.72f, 0.30f, 1.00f, 1.0f},  // purple
}};

const EmitterLook kFlame{{1.0f, 1.0f, 1.0f, 1.0f}, 0.25f, 6.0f, 0.25f, 60.0f, 8.0f, 0, true};
const EmitterLook kBigFlame{{1.0f, 0.75f, 0.35f, 1.0f}, 0.0f, 8.0f, 0.45f, 80.0f, 12.0f, 0, true};
const EmitterLook kWhiteFlame{{1.0f, 1.0f, 1.0f, 1.0f}, 0.0f, 8.0f, 0.40f, 80.0f, 12.0f, 0, true};
const EmitterLook kExplosion{{1.0f, 0.55f, 0.15f, 1.0f}, 0.9f, 9.0f, 0.5f, 0.0f, 180.0f, 80, false};

namespace {

std::shared_ptr<Material> material(const char* name, const Paint& paint, const AssistPaint& assist) {
    auto made = std::make_shared<Material>(Material{name, paint.color, paint.emission, paint.pattern});
    made->assist = Material::AssistLook{assist.color, assist.pattern};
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

// Obstacles wear the track's paint, so their shape tells them apart: a low crate
// with a spike row on top, filling the unit box a piece scales to its size.
std::shared_ptr<Mesh> obstacleMesh() {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "obstacle";
    addBox(*mesh, {0.0f, -0.25f, 0.0f}, {1.0f, 0.5f, 1.0f});
    for (float x : {-0.3f, 0.0f, 0.3f}) addPrism(*mesh, {x, 0.25f, 0.0f}, 0.18f, 0.9f, 3);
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
        look.shipMaterials.push_back(shipMaterial(kShipMaterialNames[i], kPaints[i], kAssistPaints[i]));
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
    return look;
}

}  // namespace cf::game::look
