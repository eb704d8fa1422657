#include "app/settings_file.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace cf::app {

namespace {

using Json = nlohmann::json;

// Copies a text field when present; a field of another type is reported and skipped.
void readText(const Json& object, const char* name, const std::string& where, std::string& target,
              std::string& problem) {
    if (!object.contains(name)) return;
    const Json& value = object.at(name);
    if (value.is_string()) {
        target = value.get<std::string>();
    } else if (problem.empty()) {
        problem = where + name + " must be a text";
    }
}

}  // namespace

std::filesystem::path defaultSettingsFile() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/') return std::filesystem::path(config) / "colourflight" / "settings.json";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::filesystem::path(home) / ".config" / "colourflight" / "settings.json";
    return {};
}

game::GameSettings readSettings(const std::filesystem::path& file, const Log& log) {
    game::GameSettings settings;
    if (file.empty()) return settings;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return settings;  // the shipped defaults
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in && !in.eof()) {
        log.write("settings " + file.string() + ": cannot be read; using the defaults");
        return settings;
    }
    Json root;
    try {
        root = Json::parse(text.str());
    } catch (const Json::parse_error& e) {
        log.write("settings " + file.string() + ": not valid JSON (" + e.what() + "); using the defaults");
        return settings;
    }
    if (!root.is_object()) {
        log.write("settings " + file.string() + ": must hold one JSON object; using the defaults");
        return settings;
    }
    std::string problem;
    if (root.contains("ads")) {
        const Json& ads = root.at("ads");
        if (ads.is_object()) {
            readText(ads, "appId", "ads.", settings.adAppId, problem);
            readText(ads, "bannerId", "ads.", settings.bannerId, problem);
            readText(ads, "interstitialId", "ads.", settings.interstitialId, problem);
            readText(ads, "rewardedId", "ads.", settings.rewardedId, problem);
        } else {
            problem = "ads must be an object";
        }
    }
    if (root.contains("share")) {
        const Json& share = root.at("share");
        if (share.is_object()) {
            readText(share, "message", "share.", settings.shareMessage, problem);
            readText(share, "link", "share.", settings.shareLink, problem);
        } else if (problem.empty()) {
            problem = "share must be an object";
        }
    }
    if (root.contains("chestWaitMs")) {
        const Json& wait = root.at("chestWaitMs");
        if (wait.is_number() && std::isfinite(wait.get<double>()) && wait.get<double>() >= 0.0 &&
            wait.get<double>() <= 30.0 * 24 * 3600 * 1000) {
            settings.chestWaitMs = wait.get<float>();
        } else if (problem.empty()) {
            problem = "chestWaitMs must be a number of milliseconds from 0 to 30 days";
        }
    }
    if (!problem.empty()) log.write("settings " + file.string() + ": " + problem + "; using the default for it");
    return settings;
}

}  // namespace cf::app
