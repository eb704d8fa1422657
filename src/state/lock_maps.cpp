// Both lock maps, seeded once and read: the one way the menu and a run's hand-over load them.
#include "platform/kv_store.h"
#include "platform/runtime.h"
#include "state/commonfunction.h"

namespace cf::game {

void commonfunction::loadLockMaps() {
    KeyValueStore& store = platform->store();
    if (!store.hasKey(levelKey(0))) savePlayerData();
    getPlayerData();
    if (!store.hasKey(shipKey(0))) saveShipData();
    getShipData();
}

}  // namespace cf::game
