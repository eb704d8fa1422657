#pragma once
// Writes the points the shown ship needs into the unlock-by-points panel each time
// the panel opens, since the panel is shared by ships 2 to 12.
#include "platform/component.h"
#include "platform/ref.h"
#include "platform/ui.h"

namespace cf::game {

class _MENU;

class UnlockPointsLabel : public Component {
public:
    Ref<_MENU> menu;
    Ref<Label> label;

protected:
    void onEnabled() override;
};

}  // namespace cf::game
