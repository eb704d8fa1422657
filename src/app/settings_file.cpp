/*
 * Reads the JSON settings file into game and player settings, and writes the player's part back.
 * parseSettingsFile() rejects a file it cannot use as a whole before it looks at fields; the
 * section readers then overwrite a default only with a value that passes its check. Problems
 * travel in one string that keeps the first, and readSettings() turns it into a log line. For
 * writing, withPlayerSettings() merges the player's values into text from an earlier parse, and
 * writeFileAtomically() puts the result in place. The table of key bindings serves both
 * directions.
 */
#include "app/settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <nlohmann/json.hpp>

#include "app/key_names.h"
#include "engine/store/atomic_file.h"
#include "engine/store/private_folder.h"
#include "engine/store/regular_file.h"
#include "platform/json_nesting.h"

namespace cf::app {

namespace {

using Json = nlohmann::json;

// Notes the first problem only: the log gets one line however many fields are wrong.
void note(std::string& problem, const std::string& what) {
    // An empty `what` is ignored, so a caller can pass on another reader's result without testing
    // it first.
    if (problem.empty() && !what.empty()) problem = what;
}

// Copies a text field when present; a field of another type is reported and skipped.
void readText(const Json& object, const char* name, const std::string& where, std::string& target,
              std::string& problem) {
    // An absent field is no problem: the target keeps the default it came with.
    if (!object.contains(name)) return;
    const Json& value = object.at(name);
    if (value.is_string()) {
        target = value.get<std::string>();
    } else {
        note(problem, where + name + " must be a text");
    }
}

void readFlag(const Json& object, const char* name, const std::string& where, bool& target, std::string& problem) {
    if (!object.contains(name)) return;
    const Json& value = object.at(name);
    if (value.is_boolean()) {
        target = value.get<bool>();
    } else {
        note(problem, where + name + " must be true or false");
    }
}

void readVolume(const Json& object, const char* name, float& target, std::string& problem) {
    if (!object.contains(name)) return;
    const Json& value = object.at(name);
    // The range is tested on the double, before narrowing to float, so a value just above 1 is
    // refused even if it would round to 1.0f. Whole numbers pass too: 1 is as good as 1.0.
    if (value.is_number() && value.get<double>() >= 0.0 && value.get<double>() <= 1.0) {
        target = value.get<float>();
    } else {
        note(problem, std::string("sound.") + name + " must be a number from 0 to 1");
    }
}

// The object under `name`, or null when absent or (reported) not an object.
const Json* section(const Json& root, const char* name, std::string& problem) {
    if (!root.contains(name)) return nullptr;
    const Json& value = root.at(name);
    // The pointer leads into `root` and is valid only as long as that object lives.
    if (value.is_object()) return &value;
    note(problem, std::string(name) + " must be an object");
    return nullptr;
}

// Ties a field name in the file to the member of KeyBindings it sets, so that one loop can handle
// every action.
struct Binding {
    const char* name;
    Key KeyBindings::*key;
};
// Reading, the search for duplicates and writing all walk this table, so an action added here is
// covered by all three.
constexpr Binding kBindings[] = {
    {"jump", &KeyBindings::jump},
    {"colour", &KeyBindings::colour},
    {"pause", &KeyBindings::pause},
    {"screenshot", &KeyBindings::screenshot},
    {"fullscreen", &KeyBindings::fullscreen},
};

// Escape opens and closes the settings screen, and F3 the frame-time overlay.
bool reserved(Key key) { return key == Key::Escape || key == Key::F3; }

void readKeys(const Json& keys, KeyBindings& target, std::string& problem) {
    // Work happens on a copy that starts from the current bindings. An early return leaves
    // `target` untouched, and actions the file does not name keep their key and still take part in
    // the duplicate check.
    KeyBindings read = target;
    for (const Binding& b : kBindings) {
        if (!keys.contains(b.name)) continue;
        const Json& value = keys.at(b.name);
        // A value that is not a string becomes nullopt, the same as an unknown key name, so one
        // test below handles both.
        const auto key = value.is_string() ? keyFromName(value.get<std::string>()) : std::nullopt;
        if (!key || reserved(*key)) {
            note(problem, std::string("keys.") + b.name + " must name a key other than escape and f3");
            return;  // the defaults for every key: a half-applied set could bind one key twice
        }
        read.*b.key = *key;
    }
    for (const Binding& a : kBindings) {
        for (const Binding& b : kBindings) {
            // Comparing addresses within the array takes each pair once and never an entry with
            // itself: five bindings give ten pairs.
            if (&a < &b && read.*a.key == read.*b.key) {
                note(problem, std::string("keys.") + a.name + " and keys." + b.name + " name the same key");
                return;
            }
        }
    }
    // Reached only when every named key was valid and no two actions share one.
    target = read;
}

// Fields are independent here: a wrong one is noted and keeps its default, and reading goes on
// with the next.
void readGameSettings(const Json& root, game::GameSettings& settings, std::string& problem) {
    if (const Json* ads = section(root, "ads", problem)) {
        readText(*ads, "appId", "ads.", settings.adAppId, problem);
        readText(*ads, "bannerId", "ads.", settings.bannerId, problem);
        readText(*ads, "interstitialId", "ads.", settings.interstitialId, problem);
        readText(*ads, "rewardedId", "ads.", settings.rewardedId, problem);
    }
    if (const Json* share = section(root, "share", problem)) {
        readText(*share, "message", "share.", settings.shareMessage, problem);
        readText(*share, "link", "share.", settings.shareLink, problem);
    }
    if (const Json* board = section(root, "board", problem)) {
        readText(*board, "url", "board.", settings.boardUrl, problem);
        readText(*board, "name", "board.", settings.boardName, problem);
    }
    if (root.contains("chestWaitMs")) {
        const Json& wait = root.at("chestWaitMs");
        // Both ends are allowed. The upper one is 30 days, 2,592,000,000 ms, more than a 32-bit
        // int can hold; the leading 30.0 makes the whole product a double.
        if (wait.is_number() && std::isfinite(wait.get<double>()) && wait.get<double>() >= 0.0 &&
            wait.get<double>() <= 30.0 * 24 * 3600 * 1000) {
            settings.chestWaitMs = wait.get<float>();
        } else {
            note(problem, "chestWaitMs must be a number of milliseconds from 0 to 30 days");
        }
    }
}

// Works like readGameSettings(), except that the keys stand or fall together. The caller passes a
// problem string of its own, to tell trouble in this part from trouble in the game's.
void readPlayerSettings(const Json& root, PlayerSettings& player, std::string& problem) {
    if (const Json* sound = section(root, "sound", problem)) {
        readVolume(*sound, "music", player.musicVolume, problem);
        readVolume(*sound, "effects", player.effectsVolume, problem);
    }
    if (const Json* window = section(root, "window", problem)) {
        readFlag(*window, "fullscreen", "window.", player.fullscreen, problem);
        readFlag(*window, "vsync", "window.", player.vsync, problem);
    }
    readFlag(root, "colourAssist", "", player.colourAssist, problem);
    readFlag(root, "ghost", "", player.ghost, problem);
    if (const Json* keys = section(root, "keys", problem)) readKeys(*keys, player.keys, problem);
}

// Call it right after the failed system call, as a later call may overwrite errno.
std::string errnoText() { return std::strerror(errno); }

// Far more than the settings ever hold; a larger file is not ours.
constexpr std::size_t kMaxSettingsBytes = 4u << 20;
// "settings.json.tmp-<pid>-XXXXXX" while it is being written.
constexpr std::string_view kTemporaryStem = "tmp";

std::filesystem::path folderOf(const std::filesystem::path& file) {
    // A bare file name such as "settings.json" has an empty parent path, which stands for the
    // current folder.
    return file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
}

// Makes each missing folder of `folder` private to the user, as the desktop's
// base-directory rules ask of the config and data folders.
bool makePrivateFolders(const std::filesystem::path& folder, std::string& error) {
    std::error_code ec;
    // The recursion ends at the first folder that exists or at an empty path. With the error code
    // overload, a check that fails counts as "not there" instead of throwing, and mkdir then
    // reports the reason.
    if (folder.empty() || std::filesystem::is_directory(folder, ec)) return true;
    if (!makePrivateFolders(folder.parent_path(), error)) return false;
    // Parents are made first, each with mode 0700 from the moment it exists. EEXIST is accepted
    // because another process may have made the folder since the check above.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        error = "cannot make the folder " + folder.string() + ": " + errnoText();
        return false;
    }
    return true;
}

}  // namespace

std::filesystem::path defaultSettingsFile() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // Only an absolute path counts. With XDG_CONFIG_HOME=conf the variable is ignored and HOME is
    // tried; if that fails too, the empty path makes parseSettingsFile() return the defaults.
    if (config && config[0] == '/') return std::filesystem::path(config) / "colourflight" / "settings.json";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::filesystem::path(home) / ".config" / "colourflight" / "settings.json";
    return {};
}

SettingsFileContents parseSettingsFile(const std::filesystem::path& file) {
    SettingsFileContents contents;
    // Set at the start so that every early return leaves text that withPlayerSettings() can parse.
    contents.text = "{}";
    if (file.empty()) return contents;
    const RegularFileRead read = readRegularFile(file, kMaxSettingsBytes);
    if (read.missing) return contents;  // the shipped defaults
    contents.exists = true;
    // Assumed unusable until the root proves to be an object; each return before that point
    // reports the file as unusable without setting the flag again.
    contents.unusable = true;
    if (!read.bytes) {
        contents.problem = read.problem;
        return contents;
    }
    const std::string& text = *read.bytes;
    // Checked on the raw text, so that a deeply nested file is turned away before the parser
    // builds anything from it.
    if (!jsonNestingWithin(text)) {
        contents.problem = "nested deeper than " + std::to_string(kMaxJsonNesting) + " levels";
        return contents;
    }
    Json root;
    try {
        // parse_error derives from Json::exception, so its handler has to stand first; the general
        // one takes what is left, such as a number out of range.
        root = Json::parse(text);
    } catch (const Json::parse_error& e) {
        // Only the place: the parser's own text quotes what it read, which may be a setting's value.
        contents.problem = "not valid JSON at byte " + std::to_string(e.byte);
        return contents;
    } catch (const Json::exception&) {
        contents.problem = "holds a number too large to read";  // "1e999"
        return contents;
    }
    if (!root.is_object()) {
        contents.problem = "must hold one JSON object";
        return contents;
    }
    contents.unusable = false;
    contents.text = text;
    // Kept apart because contents.problem holds only the first problem. If ads.appId and
    // sound.music are both wrong, the line names ads.appId, yet playerFieldsWrong is still set.
    std::string playerProblem;
    readGameSettings(root, contents.game, contents.problem);
    readPlayerSettings(root, contents.player, playerProblem);
    contents.playerFieldsWrong = !playerProblem.empty();
    note(contents.problem, playerProblem);
    return contents;
}

game::GameSettings readSettings(const std::filesystem::path& file, const Log& log) {
    // Done before reading, and even when the settings file itself is missing.
    removeStaleSettingsFiles(file);  // a write cut short by a kill
    const SettingsFileContents contents = parseSettingsFile(file);
    if (!contents.problem.empty()) {
        const char* what = contents.unusable ? "; using the defaults" : "; using the default for it";
        log.write("settings " + file.string() + ": " + contents.problem + what);
    }
    // Only the game's part is returned; a caller that needs the player's settings calls
    // parseSettingsFile().
    return contents.game;
}

std::string withPlayerSettings(const std::string& text, const PlayerSettings& player) {
    // Parsing throws on text that is not JSON, hence the condition on `text` in the header.
    Json root = Json::parse(text);
    // "sound", "window" and "keys" are each replaced as a whole, not merged field by field; other
    // top-level fields stay. A float is stored as a double, so 0.8f is written as
    // 0.800000011920929 and reads back as the same float.
    root["sound"] = {{"music", player.musicVolume}, {"effects", player.effectsVolume}};
    root["window"] = {{"fullscreen", player.fullscreen}, {"vsync", player.vsync}};
    root["colourAssist"] = player.colourAssist;
    root["ghost"] = player.ghost;
    Json keys = Json::object();
    for (const Binding& b : kBindings) keys[b.name] = keyName(player.keys.*b.key);
    root["keys"] = keys;
    return root.dump(2) + "\n";
}

bool writeFileAtomically(const std::filesystem::path& file, const std::string& text, std::string& error) {
    // The order matters: the folder has to exist before it can be checked, and the check has to
    // pass before any of the text is written into it.
    if (!makePrivateFolders(file.parent_path(), error)) return false;
    if (const std::string why = securePrivateFolder(folderOf(file)); !why.empty()) {
        error = "cannot write " + file.string() + ": the folder " + folderOf(file).string() + " " + why;
        return false;
    }
    return replaceFileAtomically(file, text, kTemporaryStem, error);
}

int removeStaleSettingsFiles(const std::filesystem::path& file) {
    if (file.empty() || !securePrivateFolder(folderOf(file)).empty()) return 0;
    // Uses the same stem as the write above; if the two differed, leftovers would not be found.
    return removeStaleTemporaries(file, kTemporaryStem);
}

}  // namespace cf::app
