// The reward chest: the wait restarted by a collected bonus, the first start that
// makes the chest ready at once, and the countdown shown on the chest every frame.
#include <string>

#include "menu/_MENU.h"
#include "platform/clock.h"
#include "platform/kv_store.h"
#include "platform/runtime.h"
#include "rewards/timeruff.h"

namespace cf::game {

void _MENU::ChestClick() {
    KeyValueStore& store = runtime().store();
    store.setInt("startvalue", 1);
    lastChestOpen = static_cast<std::uint64_t>(runtime().clock().nowTicks());
    store.setText("LastChestOpen", std::to_string(lastChestOpen));
}

// Until the chest is first collected it stays ready; writing a start now keeps
// "LastChestOpen" a number for the first frame's read.
void _MENU::chestFirstRun() {
    KeyValueStore& store = runtime().store();
    if (store.getInt("startvalue") != 0) return;
    chestTimer->text = "ready";
    lastChestOpen = static_cast<std::uint64_t>(runtime().clock().nowTicks());
    store.setText("LastChestOpen", std::to_string(lastChestOpen));
}

// "startvalue" is read every frame, so a wipe of the store makes the chest ready at once.
void _MENU::chestCountdown() {
    chest::showCountdown(chest::countdown(runtime().clock().nowTicks(), lastChestOpen, msToWait),
                         runtime().store().getInt("startvalue") == 0, "Ready", *chestTimer, *chestbutton);
}

}  // namespace cf::game
