/*
 * Picks, each frame, at most one of two pattern objects from the colour-assist setting and the tag
 * of the ship's selected model, so a colour flip or a changed setting shows without any event.
 */
#include "gameplay/ColourStateSymbol.h"

#include "gameplay/playerscript.h"
#include "platform/player_settings.h"
#include "platform/runtime.h"

namespace cf::game {

namespace {

void show(const Ref<GameObject>& object, bool on) {
    if (GameObject* target = object.get(); target && target->activeSelf() != on) target->setActive(on);
}

}  // namespace

void ColourStateSymbol::onFrame() {
    const bool assist = runtime().settings().current().colourAssist;
    const playerscript* player = ship.get();
    // The shown model's tag is the state, as the landing rule reads it.
    const auto index = player ? static_cast<std::size_t>(player->selectship) : 0;
    // A missing ship, an empty slot or an index past the list gives null here, which hides both
    // patterns.
    const GameObject* model = player && index < player->spaceship.size() ? player->spaceship[index].get() : nullptr;
    const bool blue = model && model->compareTag("blue");
    show(dots, assist && model && !blue);
    show(stripes, assist && model && blue);
}

}  // namespace cf::game
