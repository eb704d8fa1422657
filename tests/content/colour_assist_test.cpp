// Colour assist: the two states of every colour pair stay apart for players with
// the common colour-vision deficiencies, and each state has a pattern of its own.
//
// Measured colour: a floor face in full light as the mesh shader lights it
// (gl_shaders.cpp: ambient from above plus the light's diffuse share, plus the
// paint's own emission; fog, rim and highlight left out), then simulated
// protanopia, deuteranopia and tritanopia (Machado et al. 2009, severity 1).
// Floors, with colour assist on, for every pair under every vision:
//   WCAG contrast ratio >= 3.0 (the WCAG 2.1 minimum for graphical objects), and
//   CIEDE2000 >= 30.
#include "content/colour_vision.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "scenes/gameplay_look.h"

namespace cf::game {
namespace {

using namespace vision;

constexpr float kContrastFloor = 3.0f;
constexpr float kDeltaEFloor = 30.0f;

// The mesh shader's light on an upward face: ambient (0.26, 0.27, 0.34) plus the
// sun's colour (0.72, 0.70, 0.66) times its share on a floor (0.848).
Rgb litFloor(Color paint, float emission) {
    const Vec3 light = Vec3{0.26f, 0.27f, 0.34f} + 0.848f * Vec3{0.72f, 0.70f, 0.66f} + Vec3{emission};
    return glm::min(Vec3(paint) * light, Vec3{1.0f});
}

struct Pair {
    const char* name;
    int greenSlot;  // the colour of the ship's green state in this pair
    int blueSlot;
};
constexpr Pair kPairs[] = {{"red/orange", 0, 1}, {"green/blue", 3, 2}, {"black/purple", 4, 5}};

TEST(ColourVision, Ciede2000MatchesPublishedPairs) {
    // Sharma, Wu and Dalal (2005), test data pairs 1, 7, 17 and 25.
    struct Case {
        Vec3 a, b;
        float deltaE;
    };
    const Case cases[] = {
        {{50.0f, 2.6772f, -79.7751f}, {50.0f, 0.0f, -82.7485f}, 2.0425f},
        {{50.0f, 0.0f, 0.0f}, {50.0f, -1.0f, 2.0f}, 2.3669f},
        {{50.0f, 2.5f, 0.0f}, {73.0f, 25.0f, -18.0f}, 27.1492f},
        {{60.2574f, -34.0099f, 36.2677f}, {60.4626f, -34.1751f, 39.4387f}, 1.2644f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(ciede2000(c.a, c.b), c.deltaE, 1e-3f);
        EXPECT_NEAR(ciede2000(c.b, c.a), c.deltaE, 1e-3f);
    }
}

TEST(ColourVision, SimulationsKeepGreysAndConfuseTheirOwnAxis) {
    for (const Vision v : kVisions) {
        SCOPED_TRACE(visionName(v));
        const Rgb grey = simulate(v, Rgb{0.4f});
        EXPECT_NEAR(grey.r, 0.4f, 0.01f);
        EXPECT_NEAR(grey.g, 0.4f, 0.01f);
        EXPECT_NEAR(grey.b, 0.4f, 0.01f);
    }
    // A red and a green of equal lightness are far apart to normal vision and close
    // to a deuteranope; a blue and a green that differ only on the tritan axis
    // likewise for a tritanope.
    const Rgb red{0.80f, 0.35f, 0.10f}, green{0.45f, 0.55f, 0.10f};
    EXPECT_GT(separation(Vision::Normal, red, green).deltaE, 25.0f);
    EXPECT_LT(separation(Vision::Deuteranopia, red, green).deltaE, 12.0f);
    const Rgb sky{0.30f, 0.60f, 0.80f}, teal{0.30f, 0.65f, 0.55f};
    EXPECT_LT(separation(Vision::Tritanopia, sky, teal).deltaE, separation(Vision::Normal, sky, teal).deltaE * 0.5f);
    EXPECT_NEAR(contrastRatio(Rgb{1.0f}, Rgb{0.0f}), 21.0f, 1e-4f);
}

// Prints the table the release notes quote, and holds every pair to the floors.
TEST(ColourAssist, EveryPairStaysApartUnderEveryCommonDeficiency) {
    std::printf("%-13s %-13s %16s %16s\n", "pair", "vision", "default dE/WCAG", "assist dE/WCAG");
    for (const Pair& pair : kPairs) {
        const auto g = static_cast<std::size_t>(pair.greenSlot), b = static_cast<std::size_t>(pair.blueSlot);
        const Rgb plainGreen = litFloor(look::kPaints[g].color, look::kPaints[g].emission);
        const Rgb plainBlue = litFloor(look::kPaints[b].color, look::kPaints[b].emission);
        const Rgb assistGreen = litFloor(look::kAssistPaints[g].color, look::kPaints[g].emission);
        const Rgb assistBlue = litFloor(look::kAssistPaints[b].color, look::kPaints[b].emission);
        for (const Vision v : kVisions) {
            SCOPED_TRACE(std::string(pair.name) + ", " + visionName(v));
            const Separation plain = separation(v, plainGreen, plainBlue);
            const Separation assisted = separation(v, assistGreen, assistBlue);
            std::printf("%-13s %-13s %7.1f / %5.2f  %7.1f / %5.2f\n", pair.name, visionName(v), plain.deltaE,
                        plain.contrast, assisted.deltaE, assisted.contrast);
            EXPECT_GE(assisted.contrast, kContrastFloor);
            EXPECT_GE(assisted.deltaE, kDeltaEFloor);
        }
    }
}

TEST(ColourAssist, EachStateHasItsOwnPatternAndTheMaterialsKeepTheirNames) {
    const look::GameplayLook paint = look::makeGameplayLook();
    for (const Pair& pair : kPairs) {
        SCOPED_TRACE(pair.name);
        const auto g = static_cast<std::size_t>(pair.greenSlot), b = static_cast<std::size_t>(pair.blueSlot);
        for (const auto* materials : {&paint.trackMaterials, &paint.shipMaterials}) {
            const Material& green = *(*materials)[g];
            const Material& blue = *(*materials)[b];
            ASSERT_TRUE(green.assist && blue.assist);
            EXPECT_EQ(green.assist->pattern, SurfacePattern::Dots);
            EXPECT_EQ(blue.assist->pattern, SurfacePattern::Stripes);
        }
        // The landing rule compares names; the assist look must leave them alone.
        EXPECT_EQ(paint.trackMaterials[g]->name, look::kTrackMaterialNames[g]);
        EXPECT_EQ(paint.shipMaterials[b]->name, look::kShipMaterialNames[b]);
    }
    // Blocks as built carry the look of the blue/green pair until the run paints them.
    ASSERT_TRUE(paint.track.builtGreen->assist && paint.track.builtBlue->assist);
    EXPECT_EQ(paint.track.builtGreen->assist->pattern, SurfacePattern::Dots);
    EXPECT_EQ(paint.track.builtBlue->assist->pattern, SurfacePattern::Stripes);
}

}  // namespace
}  // namespace cf::game
