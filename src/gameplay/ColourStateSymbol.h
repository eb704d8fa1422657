#pragma once
// The colour-assist symbol on the run's colour button: shows `dots` while the ship
// is in its green state and `stripes` in its blue state, the patterns its hull and
// the blocks of that state wear with colour assist on; neither with it off.
#include <memory>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/ref.h"

namespace cf::game {

class playerscript;

class ColourStateSymbol : public Component {
public:
    Ref<playerscript> ship;
    Ref<GameObject> dots;
    Ref<GameObject> stripes;

protected:
    void onFrame() override;
};

}  // namespace cf::game
