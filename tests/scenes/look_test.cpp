// The run's material names obey the rules the menu and the contact code read them by.
#include <gtest/gtest.h>

#include <string>

#include "scenes/gameplay_look.h"

namespace cf::game::look {
namespace {

// Checks the names and paints of the run's materials without starting an engine or a scene. Names
// act as data here: the first word of the ship's material name is its state, and a track material
// is safe when its own name contains that word. A table pairing each slot with the other state of
// its pair drives both the naming test and the test of visible difference.
std::string firstWord(const std::string& name) { return name.substr(0, name.find(' ')); }
bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

struct SlotCase {
    int slot;
    int otherStateOfPair;
};
// Both directions are listed, so each slot is tested once as the ship's current state and once as
// the opposite one.
const SlotCase kSlots[] = {{0, 1}, {1, 0}, {2, 3}, {3, 2}, {4, 5}, {5, 4}};

TEST(GameplayLook, EachTrackMaterialIsSafeForItsShipMaterialAndDeadlyForTheOtherOfThePair) {
    const GameplayLook look = makeGameplayLook();
    ASSERT_EQ(look.shipMaterials.size(), 6u);
    ASSERT_EQ(look.trackMaterials.size(), 6u);
    for (const SlotCase& c : kSlots) {
        SCOPED_TRACE(c.slot);
        const auto k = static_cast<std::size_t>(c.slot);
        const auto other = static_cast<std::size_t>(c.otherStateOfPair);
        // The run reads the ship's name off its renderer, which makes it an instance.
        const std::string ship = firstWord(look.shipMaterials[k]->name + " (Instance)");
        const std::string otherShip = firstWord(look.shipMaterials[other]->name + " (Instance)");
        const std::string& track = look.trackMaterials[k]->name;
        EXPECT_TRUE(contains(track, ship)) << track << " / " << ship;
        // The match is a plain substring search, so a track name holding both words, or a ship
        // word that begins its partner's word, would make the block safe for both states.
        EXPECT_FALSE(contains(track, otherShip)) << track << " / " << otherShip;
        EXPECT_EQ(look.shipMaterials[k]->name, kShipMaterialNames[k]);
        EXPECT_EQ(track, kTrackMaterialNames[k]);
    }
}

TEST(GameplayLook, BuiltMaterialsCarryTheWordsThePainterLooksFor) {
    const GameplayLook look = makeGameplayLook();
    const struct {
        // Refers to members of look, which therefore has to outlive the table.
        const std::shared_ptr<Material>& material;
        const char* word;
        const char* notWord;
    } cases[] = {
        {look.track.builtGreen, "SpaceshipGreen", "SpaceshipBluea"},
        {look.track.obstacleGreen, "SpaceshipGreen", "SpaceshipBluea"},
        {look.track.builtBlue, "SpaceshipBluea", "SpaceshipGreen"},
        {look.track.obstacleBlue, "SpaceshipBluea", "SpaceshipGreen"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(c.material);
        EXPECT_TRUE(contains(c.material->name, c.word)) << c.material->name;
        EXPECT_FALSE(contains(c.material->name, c.notWord)) << c.material->name;
    }
    ASSERT_TRUE(look.track.finish);
    // An exact match, so no colour word can slip into the finish material's name.
    EXPECT_EQ(look.track.finish->name, "Finish");
    ASSERT_TRUE(look.track.block);
    EXPECT_FALSE(look.track.block->indices.empty());
}

TEST(GameplayLook, TheTwoStatesOfEachPairLookApartBeyondHue) {
    for (const SlotCase& c : kSlots) {
        const Paint& a = kPaints[static_cast<std::size_t>(c.slot)];
        const Paint& b = kPaints[static_cast<std::size_t>(c.otherStateOfPair)];
        // A different pattern keeps the states distinguishable for players who cannot rely on hue.
        EXPECT_NE(a.pattern, b.pattern) << c.slot;
        // Vec3 drops the alpha, so transparency alone cannot pass. Colours (1, 0, 0) and (1, 0.4,
        // 0) are 0.4 apart and pass; with 0.2 they would fail.
        EXPECT_GT(glm::length(Vec3(a.color) - Vec3(b.color)), 0.3f) << c.slot;
    }
    // The black ship glows enough to stand out from the dark background.
    EXPECT_GE(kPaints[4].emission, 0.5f);
}

}  // namespace
}  // namespace cf::game::look
