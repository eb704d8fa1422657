#pragma once
// The game's shared services as class-wide values and static operations: the
// level and ship lock maps mirrored in the progress store, advertising, the
// leaderboard and the rating prompt. The component instance itself holds nothing;
// the scene that carries it calls initads once.
#include <cstdint>
#include <map>
#include <string>

#include "platform/component.h"
#include "platform/leaderboard_service.h"
#include "state/game_settings.h"

namespace cf {
class Runtime;
class AdService;
}  // namespace cf

namespace cf::game {

class commonfunction : public Component {
public:
    // The engine services the static operations use; set once at start-up (and by
    // tests) before any scene runs. A class-wide value like the maps below.
    static inline Runtime* platform = nullptr;
    static void attach(Runtime& runtime) { platform = &runtime; }

    // Progress: lock states "no" (unlocked), "yes" (locked), "clear" (level cleared).
    static inline std::int32_t totalLevels = 30;
    static inline std::int32_t totalships = 13;
    static std::map<std::string, std::string> initialGameDictionary();  // "level0locked" "no", the rest "yes"
    static std::map<std::string, std::string> initialShipDictionary();  // "ship0locked" "no", the rest "yes"
    static inline std::map<std::string, std::string> gameDictionary = initialGameDictionary();
    static inline std::map<std::string, std::string> shipDictionary = initialShipDictionary();

    static std::string levelKey(int index) { return "level" + std::to_string(index) + "locked"; }
    static std::string shipKey(int index) { return "ship" + std::to_string(index) + "locked"; }

    static std::string getGameDictionaryData(const std::string& levelkey);
    static void changeGameDictionary(const std::string& key, const std::string& val);  // map and store, no flush
    static void savePlayerData();  // writes only the level keys the store lacks
    static void getPlayerData();   // reloads the level map; an absent key reads ""
    static std::string getShipDictionaryData(const std::string& shipkey);
    static void changeShipDictionary(const std::string& key, const std::string& val);
    static void saveShipData();
    static void getShipData();
    // The level and ship lock maps seeded where the store has none, then both read:
    // what the menu's start and a run's hand-over do alike (lock_maps.cpp).
    static void loadLockMaps();
    // A progress reset: every key of the store deleted, both maps back to their
    // first-start contents and seeded into the store again, and the run records
    // forgotten. The "Highest Points" board is a history and stays. No flush.
    static void resetProgress();

    // Advertising. Every operation does nothing unless the game runs on Android.
    // The identifiers are settings (GameSettings); these start at its defaults.
    static inline std::string appID = GameSettings{}.adAppId;
    static inline std::string bannerID = GameSettings{}.bannerId;
    static inline std::string interstitialID = GameSettings{}.interstitialId;
    static inline std::string rewardedID = GameSettings{}.rewardedId;
    static inline AdService* ad = nullptr;  // set by initads

    void initads();
    static void adLoad();
    static void showBannerAds();
    static void showTurnAds();
    static void showTurnAdsWithDelay();
    static void onBannerEvent(const std::string& eventName, const std::string& msg);
    static void onInterstitialEvent(const std::string& eventName, const std::string& msg);
    static void onRewardedVideoEvent(const std::string& eventName, const std::string& msg);

    // Leaderboard and rating.
    static inline std::string GlobalID = "Highest Points";
    static inline LeaderboardTimeScope m_timeScope = LeaderboardTimeScope::AllTime;
    static void InitLeaderBoared();
    static void ShowLeaderboardUIWithGlobalID();
    static void ReportLeaderboardWithGlobalID(std::int64_t score);
    static void startreview();
    static void AskForReviewNow();

    // Back to the values of a fresh start of the program (the store is untouched).
    static void resetClassValues();

    const OperationTable& operations() const override;

private:
    static bool IsAuthenticated();
    static void AuthenticateUser();
    static void log(const std::string& line);
};

}  // namespace cf::game
