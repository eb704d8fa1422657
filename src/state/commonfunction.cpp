// The progress store half of commonfunction: the level and ship lock maps and
// their write-through to the persistent store.
#include "state/commonfunction.h"

#include "platform/kv_store.h"
#include "platform/log.h"
#include "platform/run_stats.h"
#include "platform/runtime.h"

namespace cf::game {

namespace {

// Keeps two maps of lock states, one for levels and one for ships, mirrored in the persistent
// store under keys such as "level0locked". The class methods hand the matching map, prefix and
// count to shared helpers: seeding copies map values into the store, reloading goes the other way,
// and a change writes both. On an empty store seeding has to come before reloading, because
// reloading takes the store's answer even for an absent key. platform must be attached before a
// method reaches the store, the log or the run records.
std::map<std::string, std::string> initialMap(const std::string& prefix, int count) {
    std::map<std::string, std::string> map;
    for (int i = 0; i < count; ++i) map[prefix + std::to_string(i) + "locked"] = i == 0 ? "no" : "yes";
    return map;
}

void seed(KeyValueStore& store, std::map<std::string, std::string>& map, const std::string& prefix, int count) {
    for (int i = 0; i < count; ++i) {
        const std::string key = prefix + std::to_string(i) + "locked";
        // A key already in the store is left alone, so a saved "clear" is not overwritten by the
        // map's "yes".
        if (!store.hasKey(key)) store.setText(key, map[key]);
    }
}

void reload(const KeyValueStore& store, std::map<std::string, std::string>& map, const std::string& prefix, int count) {
    for (int i = 0; i < count; ++i) {
        const std::string key = prefix + std::to_string(i) + "locked";
        map.erase(key);
        // An absent key reads "" and still gets an entry, so a later at() on it does not throw.
        map[key] = store.getText(key);
    }
}

void change(KeyValueStore& store, std::map<std::string, std::string>& map, const std::string& key,
            const std::string& val) {
    map.erase(key);
    map[key] = val;
    store.setText(key, val);
}

}  // namespace

commonfunction::commonfunction()
    : appID(GameSettings::current().adAppId),
      bannerID(GameSettings::current().bannerId),
      interstitialID(GameSettings::current().interstitialId),
      rewardedID(GameSettings::current().rewardedId) {}

std::map<std::string, std::string> commonfunction::initialGameDictionary() { return initialMap("level", 30); }
std::map<std::string, std::string> commonfunction::initialShipDictionary() { return initialMap("ship", 13); }

std::string commonfunction::getGameDictionaryData(const std::string& levelkey) const {
    // at() throws std::out_of_range for a key the map lacks; operator[] would add an empty entry
    // instead and cannot be used in a const method.
    return gameDictionary.at(levelkey);
}

void commonfunction::changeGameDictionary(const std::string& key, const std::string& val) {
    change(platform->store(), gameDictionary, key, val);
}

void commonfunction::savePlayerData() { seed(platform->store(), gameDictionary, "level", totalLevels); }

void commonfunction::getPlayerData() { reload(platform->store(), gameDictionary, "level", totalLevels); }

std::string commonfunction::getShipDictionaryData(const std::string& shipkey) const {
    return shipDictionary.at(shipkey);
}

void commonfunction::changeShipDictionary(const std::string& key, const std::string& val) {
    change(platform->store(), shipDictionary, key, val);
}

void commonfunction::saveShipData() { seed(platform->store(), shipDictionary, "ship", totalships); }

void commonfunction::getShipData() { reload(platform->store(), shipDictionary, "ship", totalships); }

// Seeding at once keeps the maps and the store in step: a level cleared before the
// next menu start must not leave the other level keys absent from the store.
void commonfunction::resetProgress() {
    platform->store().deleteAll();
    // The maps go back first because seeding copies from them; the store is already empty, so
    // seeding skips no key.
    gameDictionary = initialGameDictionary();
    shipDictionary = initialShipDictionary();
    savePlayerData();
    saveShipData();
    platform->runStats().forgetAll();
}

void commonfunction::log(const std::string& line) { platform->log().write(line); }

const OperationTable& commonfunction::operations() const {
    static const auto table = OperationTable::of<commonfunction>({{"initads", &commonfunction::initads}});
    return table;
}

}  // namespace cf::game
