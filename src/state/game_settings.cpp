/*
 * Keeps the process's one settings object, built on first use, and copies its ad identifiers into
 * commonfunction; later edits reach commonfunction only through another applyToServices.
 */
#include "state/game_settings.h"

#include "state/commonfunction.h"

namespace cf::game {

GameSettings& GameSettings::current() {
    static GameSettings settings;
    return settings;
}

void GameSettings::applyToServices() const {
    commonfunction::appID = adAppId;
    commonfunction::bannerID = bannerId;
    commonfunction::interstitialID = interstitialId;
    commonfunction::rewardedID = rewardedId;
}

}  // namespace cf::game
