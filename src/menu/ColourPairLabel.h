#pragma once
// Names the colour pair the shown ship would launch ("RED / ORANGE") while the
// showroom is in colour mode: a colour in the picker chooses its pair for the run.
#include <string>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/ui.h"

namespace cf::game {

class _MENU;

// The pair a ship material name stands for, "" for a name of no pair.
std::string colourPairName(const std::string& materialName);

class ColourPairLabel : public Component {
public:
    Ref<_MENU> menu;
    Ref<Label> label;

protected:
    void onFrame() override;
};

}  // namespace cf::game
