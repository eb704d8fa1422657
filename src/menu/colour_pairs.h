#pragma once
// The three colour pairs and the ship materials of each, in one table: the menu's
// launch reads a pair off the shown ship's material name, the run's hand-over
// does the same for a command's choice, and the run paints its track for the
// pair. Colour slots run through the table in order: pair p holds slots 2p, 2p+1
// (0 red, 1 orange, 2 blue, 3 green, 4 black, 5 purple).
#include <array>
#include <optional>
#include <string_view>

#include "state/ship_color.h"

namespace cf::game {

struct ColourPairMaterials {
    ShipColor pair;
    std::array<std::string_view, 2> shipMaterials;  // by colour slot 2p, 2p+1
};

inline constexpr std::array<ColourPairMaterials, 3> kColourPairs = {{
    {ShipColor::RedOrange, {"SpaceshipRed", "SpaceshipOrange"}},
    {ShipColor::BlueGreen, {"SpaceshipBluea", "SpaceshipGreen"}},
    {ShipColor::BlackPurpule, {"SpaceshipBlack", "SpaceshipRPuprle"}},
}};

// The name a renderer's material instance reads ("SpaceshipRed (Instance)").
inline constexpr std::string_view kInstanceSuffix = " (Instance)";

// Whether `instanceName` is the instance of one of `pair`'s two ship materials.
constexpr bool isMaterialOfPair(std::string_view instanceName, ShipColor pair) {
    if (!instanceName.ends_with(kInstanceSuffix)) return false;
    instanceName.remove_suffix(kInstanceSuffix.size());
    for (const ColourPairMaterials& entry : kColourPairs) {
        if (entry.pair != pair) continue;
        return instanceName == entry.shipMaterials[0] || instanceName == entry.shipMaterials[1];
    }
    return false;
}

// The pair of a ship material's instance name; empty for a name of no pair.
constexpr std::optional<ShipColor> colourPairOfMaterial(std::string_view instanceName) {
    for (const ColourPairMaterials& entry : kColourPairs)
        if (isMaterialOfPair(instanceName, entry.pair)) return entry.pair;
    return std::nullopt;
}

// The ship material of a colour slot (0..5; std::out_of_range for any other).
constexpr std::string_view shipMaterialOfSlot(int slot) {
    if (slot < 0) slot = static_cast<int>(2 * kColourPairs.size());  // out of range below as above
    return kColourPairs.at(static_cast<std::size_t>(slot / 2)).shipMaterials[static_cast<std::size_t>(slot % 2)];
}

}  // namespace cf::game
