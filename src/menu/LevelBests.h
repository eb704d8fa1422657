#pragma once
// The level grid's best share of each level, "BEST 87%", from the platform's run
// records; nothing for a level never flown. Redrawn whenever the records change
// (a progress reset forgets them while the menu is open).
#include <vector>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/ui.h"

namespace cf::game {

class LevelBests : public Component {
public:
    std::vector<Ref<Label>> labels;  // by level index

protected:
    void onFirstFrame() override;
    void onFrame() override;

private:
    void show();
    unsigned long shownRevision_ = 0;
};

}  // namespace cf::game
