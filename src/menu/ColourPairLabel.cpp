/*
 * Keeps the label in step with the shown ship: each frame its shared material's name is looked up
 * in a fixed table and replaced by the pair's text.
 */
#include "menu/ColourPairLabel.h"

#include <string_view>

#include "menu/_MENU.h"
#include "platform/game_object.h"
#include "platform/rendering.h"

namespace cf::game {

std::string colourPairName(const std::string& materialName) {
    static constexpr struct {
        std::string_view first, second;
        const char* pair;
    } kPairs[] = {{"SpaceshipRed", "SpaceshipOrange", "RED / ORANGE"},
                  {"SpaceshipBluea", "SpaceshipGreen", "BLUE / GREEN"},
                  {"SpaceshipBlack", "SpaceshipRPuprle", "BLACK / PURPLE"}};
    // A renderer's own copy carries " (Instance)" after the name.
    const std::string_view name = std::string_view(materialName).substr(0, materialName.find(' '));
    // "SpaceshipBluea (Instance)" arrives here as "SpaceshipBluea" and gives "BLUE / GREEN"; a
    // name without a space is compared whole.
    for (const auto& p : kPairs)
        if (name == p.first || name == p.second) return p.pair;
    return "";
}

void ColourPairLabel::onFrame() {
    // A negative index becomes a huge size_t, so the bound check below rejects it too.
    const auto ship = static_cast<std::size_t>(menu->indexShips);
    if (ship >= menu->Ships.size() || !menu->Ships[ship]) return;
    const auto* renderer = menu->Ships[ship]->getComponent<MeshRenderer>();
    if (!renderer || !renderer->sharedMaterial()) return;
    label->text = colourPairName(renderer->sharedMaterial()->name);
}

}  // namespace cf::game
