#pragma once
// Values the player's settings file may change, with the shipped defaults: the ad
// account's identifiers, the share message and link, and the chest's wait. The app
// reads the file once at start-up; the scene builders and commonfunction read these.
#include <optional>
#include <string>

namespace cf::game {

struct GameSettings {
    std::string adAppId = "colourflight-demo-app";
    std::string bannerId = "colourflight-demo-banner";
    std::string interstitialId = "colourflight-demo-interstitial";
    std::string rewardedId = "colourflight-demo-rewarded";
    std::string shareMessage = "Fly Colour Flight with me!";
    std::string shareLink = "https://example.org/colourflight";
    // ms the chest waits between two collections; empty: the menu scene's own wait.
    std::optional<float> chestWaitMs;
    // The online board: its address ("" plays with this machine's board only and
    // sends nothing) and the display name there ("": "Pilot-" and four hex digits).
    std::string boardUrl;
    std::string boardName;

    // The settings in force for this process; each game session takes its ad
    // identifiers from them when it starts.
    static GameSettings& current();
};

}  // namespace cf::game
