#pragma once
// The game's shared services: the level and ship lock maps mirrored in the
// progress store, advertising, the leaderboard and the rating prompt. One instance
// per game session holds the values; components reach it through their session
// (session(*this).common); the app starts the ad service once (startAdService).
#include <cstdint>
#include <functional>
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
    // Each game session holds one (state/game_session.h), made when the game is
    // installed in an engine: its values start as a fresh start of the program has
    // them, with the ad identifiers of the settings in force.
    commonfunction();

    // The engine services the operations use; set once by installGame (and by
    // tests) before any scene runs.
    Runtime* platform = nullptr;
    void attach(Runtime& runtime) { platform = &runtime; }

    // Progress: lock states "no" (unlocked), "yes" (locked), "clear" (level cleared).
    static constexpr std::int32_t totalLevels = 30;
    static constexpr std::int32_t totalships = 13;
    static std::map<std::string, std::string> initialGameDictionary();  // "level0locked" "no", the rest "yes"
    static std::map<std::string, std::string> initialShipDictionary();  // "ship0locked" "no", the rest "yes"
    std::map<std::string, std::string> gameDictionary = initialGameDictionary();
    std::map<std::string, std::string> shipDictionary = initialShipDictionary();

    static std::string levelKey(int index) { return "level" + std::to_string(index) + "locked"; }
    static std::string shipKey(int index) { return "ship" + std::to_string(index) + "locked"; }

    std::string getGameDictionaryData(const std::string& levelkey) const;
    void changeGameDictionary(const std::string& key, const std::string& val);  // map and store, no flush
    void savePlayerData();  // writes only the level keys the store lacks
    void getPlayerData();   // reloads the level map; an absent key reads ""
    std::string getShipDictionaryData(const std::string& shipkey) const;
    void changeShipDictionary(const std::string& key, const std::string& val);
    void saveShipData();
    void getShipData();
    // The level and ship lock maps seeded where the store has none, then both read:
    // what the menu's start and a run's hand-over do alike (lock_maps.cpp).
    void loadLockMaps();
    // A progress reset: every key of the store deleted, both maps back to their
    // first-start contents and seeded into the store again, and the run records
    // forgotten. The "Highest Points" board is a history and stays. No flush.
    void resetProgress();

    // Advertising. Every operation does nothing unless the game runs on Android.
    // The identifiers are settings (GameSettings::current() when the session starts).
    std::string appID;
    std::string bannerID;
    std::string interstitialID;
    std::string rewardedID;
    AdService* ad = nullptr;  // set by initads

    void initads();
    void adLoad();
    void showBannerAds();
    void showTurnAds();
    void showTurnAdsWithDelay();
    void onBannerEvent(const std::string& eventName, const std::string& msg);
    void onInterstitialEvent(const std::string& eventName, const std::string& msg);
    void onRewardedVideoEvent(const std::string& eventName, const std::string& msg);

    // Leaderboard and rating.
    static inline const std::string GlobalID = "Highest Points";
    static constexpr LeaderboardTimeScope m_timeScope = LeaderboardTimeScope::AllTime;
    void InitLeaderBoared();
    void ShowLeaderboardUIWithGlobalID();
    void ReportLeaderboardWithGlobalID(std::int64_t score);
    void startreview();
    void AskForReviewNow();

    const OperationTable& operations() const override;

private:
    bool IsAuthenticated();
    void AuthenticateUser();
    void log(const std::string& line);

    // One completion handler per kind of request, made the first time that request
    // is sent and reused by every later one; they only log.
    std::function<void(bool, const std::string&)> authenticated_;
    std::function<void(const std::string&)> dismissed_;
    std::function<void(bool, const std::string&)> reported_;
};

}  // namespace cf::game
