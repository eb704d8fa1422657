// Share to unlock: the share views and the reward decided when they close.
#include "rewards/sharemanager.h"

namespace cf::game {

const OperationTable& sharemanager::operations() const {
    static const auto table = OperationTable::of<sharemanager>(
        {{"mainShare", &sharemanager::mainShare}, {"shareforunlock", &sharemanager::shareforunlock}});
    return table;
}

// Built by the rewards work: until then the buttons open nothing and the counter
// stands still.
void sharemanager::mainShare() {}
void sharemanager::shareforunlock() {}
void sharemanager::onFrame() {}
void sharemanager::FinishedSharing(ShareResult) {}

}  // namespace cf::game
