#pragma once
// The settings file: $XDG_CONFIG_HOME/colourflight/settings.json (else
// ~/.config/colourflight/settings.json). Every field is optional; a missing file
// means the shipped defaults. A file that cannot be read or parsed (not a regular
// file, over 4 MiB, nested deeper than 64) or a field of the wrong type is one log
// line naming the file and the problem, and the defaults for what could not be
// used: never a crash, never an identifier logged.
//
//   { "ads":    { "appId": "...", "bannerId": "...", "interstitialId": "...", "rewardedId": "..." },
//     "share":  { "message": "...", "link": "..." },
//     "board":  { "url": "http://127.0.0.1:8080", "name": "Pilot-7F3A" },
//     "chestWaitMs": 5000,
//     "sound":  { "music": 0.8, "effects": 1.0 },
//     "window": { "fullscreen": false, "vsync": true },
//     "colourAssist": false,
//     "keys":   { "jump": "space", "colour": "c", "pause": "p", "screenshot": "f12", "fullscreen": "f11" } }
//
// The game writes the player's part (sound, window, colourAssist, keys) when the
// player changes a setting, and keeps every other field of the file as it was.
#include <filesystem>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/log.h"
#include "platform/player_settings.h"
#include "state/game_settings.h"

namespace cf::app {

std::filesystem::path defaultSettingsFile();  // empty when neither XDG_CONFIG_HOME nor HOME is usable

// The settings in `file` over the defaults; first removes what a killed write
// left beside it (removeStaleSettingsFiles).
game::GameSettings readSettings(const std::filesystem::path& file, const Log& log);

// Everything the file holds, read without logging.
struct SettingsFileContents {
    game::GameSettings game;
    PlayerSettings player;
    std::string problem;             // the first problem, "" when none; readSettings logs it
    bool unusable = false;           // the file exists but is not a JSON object: nothing of it was read
    bool playerFieldsWrong = false;  // a problem lies in the player's part, which a write replaces
    bool exists = false;
    std::string text;  // the file as read; "{}" when absent or unusable
};
SettingsFileContents parseSettingsFile(const std::filesystem::path& file);

// The file's text with the player's part replaced by `player`; `text` must be a
// JSON object (as SettingsFileContents::text always is).
std::string withPlayerSettings(const std::string& text, const PlayerSettings& player);

// Writes `text` to `file` so that a crash leaves either the old or the new file
// (see engine/store/atomic_file.h). Missing folders are made private to the user
// (0700); the folder is checked to be the player's and tightened to 0700, and one
// of another user's is refused (engine/store/private_folder.h). False with
// `error` set on failure.
bool writeFileAtomically(const std::filesystem::path& file, const std::string& text, std::string& error);

// Removes the temporary files a killed process left beside `file`
// ("settings.json.tmp-<pid>..."); returns how many. Nothing in a folder of
// another user's is touched.
int removeStaleSettingsFiles(const std::filesystem::path& file);

}  // namespace cf::app
