#include "gameplay/ColourStateSymbol.h"

#include "gameplay/playerscript.h"
#include "platform/player_settings.h"
#include "platform/runtime.h"

namespace cf::game {

void ColourStateSymbol::onFrame() {
    const bool assist = runtime().settings().current().colourAssist;
    const playerscript* player = ship.get();
    // The shown model's tag is the state, as the landing rule reads it.
    const auto index = player ? static_cast<std::size_t>(player->selectship) : 0;
    const GameObject* model = player && index < player->spaceship.size() ? player->spaceship[index].get() : nullptr;
    const bool blue = model && model->compareTag("blue");
    setShown(dots, assist && model && !blue);
    setShown(stripes, assist && model && blue);
}

}  // namespace cf::game
