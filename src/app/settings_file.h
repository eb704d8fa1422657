#pragma once
// The settings file: $XDG_CONFIG_HOME/colourflight/settings.json (else
// ~/.config/colourflight/settings.json). Every field is optional; a missing file
// means the shipped defaults. A file that cannot be read or parsed, or a field of
// the wrong type, is one log line naming the file and the problem, and the
// defaults for what could not be used: never a crash, never an identifier logged.
//
//   { "ads":   { "appId": "...", "bannerId": "...", "interstitialId": "...", "rewardedId": "..." },
//     "share": { "message": "...", "link": "..." },
//     "chestWaitMs": 5000 }
#include <filesystem>
#include <string>

#include "platform/log.h"
#include "state/game_settings.h"

namespace cf::app {

std::filesystem::path defaultSettingsFile();  // empty when neither XDG_CONFIG_HOME nor HOME is usable

// The settings in `file` over the defaults.
game::GameSettings readSettings(const std::filesystem::path& file, const Log& log);

}  // namespace cf::app
