// The simpler chest button: its own wait from "LastChestOpen", without "startvalue".
#include "rewards/times.h"

#include <string>

#include "platform/clock.h"
#include "platform/game_object.h"
#include "platform/kv_store.h"
#include "platform/runtime.h"
#include "rewards/timeruff.h"

namespace cf::game {

const OperationTable& times::operations() const {
    static const auto table = OperationTable::of<times>({{"ChestClick", &times::ChestClick}});
    return table;
}

void times::ChestClick() {
    lastChestOpen = static_cast<std::uint64_t>(runtime().clock().nowTicks());
    runtime().store().setText("LastChestOpen", std::to_string(lastChestOpen));
    chestbutton->interactable = false;
}

bool times::IsChestReady() {
    const chest::Countdown wait = chest::countdown(runtime().clock().nowTicks(), lastChestOpen, msToWait);
    if (wait.left >= 0.0f) return false;
    chestTimer->text = "Readyyy!";
    return true;
}

void times::onFirstFrame() {
    chestbutton = gameObject().getComponentShared<Button>();
    lastChestOpen = chest::parseTicks(runtime().store().getText("LastChestOpen"));
    chestTimer = chest::firstLabel(gameObject());
    if (!IsChestReady()) chestbutton->interactable = false;
}

// The button is off exactly while the wait runs, so that is when the countdown shows.
void times::onFrame() {
    if (chestbutton->interactable) return;
    if (IsChestReady()) {
        chestbutton->interactable = true;
        return;
    }
    chestTimer->text = chest::countdown(runtime().clock().nowTicks(), lastChestOpen, msToWait).text;
}

}  // namespace cf::game
