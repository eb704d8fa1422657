// The progress store half of commonfunction: the level and ship lock maps and
// their write-through to the persistent store.
#include "state/commonfunction.h"

#include "platform/kv_store.h"
#include "platform/log.h"
#include "platform/run_stats.h"
#include "platform/runtime.h"

namespace cf::game {

namespace {

// Goes through commonfunction::platform on each call, so attach must have run before any operation
// here that reaches the store.
KeyValueStore& store() { return commonfunction::platform->store(); }

// Index 0 starts open: a count of 30 gives level0locked "no" and level1locked to level29locked
// "yes". It touches no store, so the class-wide maps can be initialised with it before attach.
std::map<std::string, std::string> initialMap(const std::string& prefix, int count) {
    std::map<std::string, std::string> map;
    for (int i = 0; i < count; ++i) map[prefix + std::to_string(i) + "locked"] = i == 0 ? "no" : "yes";
    return map;
}

// Only absent keys are written, so progress already stored survives a repeated call.
void seed(std::map<std::string, std::string>& map, const std::string& prefix, int count) {
    for (int i = 0; i < count; ++i) {
        const std::string key = prefix + std::to_string(i) + "locked";
        if (!store().hasKey(key)) store().setText(key, map[key]);
    }
}

// The store wins: the map's value for each index below count is replaced by the stored text.
void reload(std::map<std::string, std::string>& map, const std::string& prefix, int count) {
    for (int i = 0; i < count; ++i) {
        const std::string key = prefix + std::to_string(i) + "locked";
        map.erase(key);
        map[key] = store().getText(key);
    }
}

// Map and store change together, so a later reload gives the same value. The key is not checked:
// an unknown one is added to both.
void change(std::map<std::string, std::string>& map, const std::string& key, const std::string& val) {
    map.erase(key);
    map[key] = val;
    store().setText(key, val);
}

}  // namespace

// The counts must agree with totalLevels and totalships: with a larger total, seed would find no
// entry for the extra keys and store empty text for them.
std::map<std::string, std::string> commonfunction::initialGameDictionary() { return initialMap("level", 30); }
std::map<std::string, std::string> commonfunction::initialShipDictionary() { return initialMap("ship", 13); }

// at throws std::out_of_range for a key the map does not hold, where operator[] would add an empty
// entry.
std::string commonfunction::getGameDictionaryData(const std::string& levelkey) { return gameDictionary.at(levelkey); }

void commonfunction::changeGameDictionary(const std::string& key, const std::string& val) {
    change(gameDictionary, key, val);
}

void commonfunction::savePlayerData() { seed(gameDictionary, "level", totalLevels); }

void commonfunction::getPlayerData() { reload(gameDictionary, "level", totalLevels); }

std::string commonfunction::getShipDictionaryData(const std::string& shipkey) { return shipDictionary.at(shipkey); }

void commonfunction::changeShipDictionary(const std::string& key, const std::string& val) {
    change(shipDictionary, key, val);
}

void commonfunction::saveShipData() { seed(shipDictionary, "ship", totalships); }

void commonfunction::getShipData() { reload(shipDictionary, "ship", totalships); }

// Seeding at once keeps the maps and the store in step: a level cleared before the
// next menu start must not leave the other level keys absent from the store.
void commonfunction::resetProgress() {
    // The order matters: seed skips keys the store still has, so the deletion comes first, and it
    // copies its values from the maps, so they are rebuilt before the two saves.
    store().deleteAll();
    gameDictionary = initialGameDictionary();
    shipDictionary = initialShipDictionary();
    savePlayerData();
    saveShipData();
    platform->runStats().forgetAll();
}

void commonfunction::log(const std::string& line) { platform->log().write(line); }

void commonfunction::resetClassValues() {
    totalLevels = 30;
    totalships = 13;
    gameDictionary = initialGameDictionary();
    shipDictionary = initialShipDictionary();
    // The ad identifiers return to the settings in force, which may differ from the defaults in
    // GameSettings.
    GameSettings::current().applyToServices();
    ad = nullptr;
    GlobalID = "Highest Points";
    m_timeScope = LeaderboardTimeScope::AllTime;
}

const OperationTable& commonfunction::operations() const {
    static const auto table = OperationTable::of<commonfunction>({{"initads", &commonfunction::initads}});
    return table;
}

}  // namespace cf::game
