// The settings file: defaults, partial files, and bad files as one line each.
#include "app/settings_file.h"

#include <gtest/gtest.h>

#include <optional>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "app/file_settings.h"
#include "app/key_names.h"

#include "store/temp_dir.h"

namespace cf::app {
namespace {

// Checks how the JSON settings file is found, read and written back. Two readers share that file:
// readSettings yields fields such as the app id and the board, while FileSettings holds the
// player's part, and its change() writes that part beside whatever else the file contains. Most
// tests put a text into a temporary folder, pass it through one reader or both, and count the
// captured log lines, because a bad file must be reported without flooding the log. The rest fix
// where the file lives by default and how keys are spelled in it.
struct SettingsCase {
    const char* what;
    const char* text;                  // nullptr: no file at all
    const char* logSays;               // nullptr: nothing logged
    const char* appId;                 // expected
    std::optional<float> chestWaitMs;  // empty: none set, the menu's own wait
};

TEST(SettingsFile, ReadsWhatItCanAndSaysOnceWhatItCannot) {
    // Supplies the expected value of shareLink, a field that none of the cases sets.
    const game::GameSettings defaults;
    const SettingsCase cases[] = {
        {"no file", nullptr, nullptr, "colourflight-demo-app", std::nullopt},
        {"empty object", "{}", nullptr, "colourflight-demo-app", std::nullopt},
        {"partial", R"({"ads":{"appId":"secret-app"},"chestWaitMs":1500})", nullptr, "secret-app", 1500.0f},
        {"not JSON", R"({"ads": )", "not valid JSON", "colourflight-demo-app", std::nullopt},
        {"an array", "[1,2]", "must hold one JSON object", "colourflight-demo-app", std::nullopt},
        {"a wrong type beside a good field", R"({"ads":{"appId":"secret-app","bannerId":7}})",
         "ads.bannerId must be a text", "secret-app", std::nullopt},
        {"a negative wait", R"({"chestWaitMs":-5})", "chestWaitMs must be a number", "colourflight-demo-app",
         std::nullopt},
        {"ads not an object", R"({"ads":"x"})", "ads must be an object", "colourflight-demo-app", std::nullopt},
    };
    for (const SettingsCase& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        const auto file = dir / "settings.json";
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // readSettings opens the file. A null text makes no file at all.
        if (c.text) std::ofstream(file) << c.text;
        // A new log for each case, so the lines counted below belong to this file alone.
        Log log;
        CapturedLog lines(log);
        const game::GameSettings read = readSettings(file, log);
        // A good field survives a bad neighbour: with bannerId set to the number 7, the app id is
        // still read as "secret-app".
        EXPECT_EQ(read.adAppId, c.appId);
        EXPECT_EQ(read.chestWaitMs, c.chestWaitMs);
        EXPECT_EQ(read.shareLink, defaults.shareLink);
        if (!c.logSays) {
            EXPECT_TRUE(lines.lines().empty());
            continue;
        }
        // Exactly one line, and an ASSERT because the checks after it read element 0.
        ASSERT_EQ(lines.lines().size(), 1u);
        const std::string& line = lines.lines()[0];
        EXPECT_NE(line.find(file.string()), std::string::npos) << line;
        EXPECT_NE(line.find(c.logSays), std::string::npos) << line;
        EXPECT_EQ(line.find("secret-app"), std::string::npos) << "an identifier reached the log: " << line;
    }
}

TEST(SettingsFile, TheBoardIsNoneUnlessTheFileNamesOne) {
    struct BoardCase {
        const char* text;
        const char* url;
        const char* name;
        // True when the file is wrong and one line must be logged. A board without a name is no
        // error: its name stays empty and nothing is said.
        bool told;
    };
    const BoardCase cases[] = {
        {"{}", "", "", false},
        {R"({"board":{"url":"http://127.0.0.1:8080","name":"Ace Pilot"}})", "http://127.0.0.1:8080", "Ace Pilot",
         false},
        {R"({"board":{"url":"http://127.0.0.1:8080"}})", "http://127.0.0.1:8080", "", false},
        {R"({"board":"http://127.0.0.1:8080"})", "", "", true},
        {R"({"board":{"url":8080}})", "", "", true},
    };
    for (const BoardCase& c : cases) {
        SCOPED_TRACE(c.text);
        test::TempDir dir;
        const auto file = dir / "settings.json";
        std::ofstream(file) << c.text;
        Log log;
        CapturedLog lines(log);
        const game::GameSettings read = readSettings(file, log);
        EXPECT_EQ(read.boardUrl, c.url);
        EXPECT_EQ(read.boardName, c.name);
        EXPECT_EQ(lines.lines().size(), c.told ? 1u : 0u);
    }
}

TEST(SettingsFile, FollowsTheConfigFolderOfTheDesktop) {
    const char* home = std::getenv("HOME");
    // Copied at once, because the pointer from getenv need not stay valid once setenv changes the
    // variable below.
    const std::string savedHome = home ? home : "";
    setenv("XDG_CONFIG_HOME", "/tmp/cf-config", 1);
    EXPECT_EQ(defaultSettingsFile(), std::filesystem::path("/tmp/cf-config/colourflight/settings.json"));
    // A relative folder is ignored, so the path falls back to .config under HOME, here
    // /home/pilot/.config/colourflight/settings.json.
    setenv("XDG_CONFIG_HOME", "relative", 1);
    setenv("HOME", "/home/pilot", 1);
    EXPECT_EQ(defaultSettingsFile(), std::filesystem::path("/home/pilot/.config/colourflight/settings.json"));
    unsetenv("XDG_CONFIG_HOME");
    if (home) setenv("HOME", savedHome.c_str(), 1);
}

}  // namespace
}  // namespace cf::app

namespace cf::app {
namespace {

// A file that cannot be opened reads as an empty string, since the iterator is then at its end
// from the start.
std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Lists one level only and in no fixed order, so callers compare the whole list just where a
// single file is expected. A missing folder makes the iterator throw.
std::vector<std::filesystem::path> filesIn(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) files.push_back(entry.path());
    return files;
}

TEST(PlayerSettingsFile, AChangeIsKeptForTheNextStartBesideEveryOtherField) {
    test::TempDir dir;
    const auto folder = dir / "config" / "colourflight";
    const auto file = folder / "settings.json";
    Log log;
    CapturedLog lines(log);
    {
        // The block ends this object's life before the file is opened again, as leaving and
        // restarting the game would.
        auto settings = FileSettings::open(file, log);
        EXPECT_EQ(settings->current(), PlayerSettings{});
        EXPECT_FALSE(std::filesystem::exists(file)) << "nothing written before a change";
        // Starts from the defaults and leaves keys.colour alone, so the later check for C shows
        // that an unchanged binding survives the write too.
        PlayerSettings changed;
        changed.musicVolume = 0.3f;
        changed.effectsVolume = 0.6f;
        changed.fullscreen = true;
        changed.vsync = false;
        changed.colourAssist = true;
        changed.keys.jump = Key::W;
        changed.keys.screenshot = Key::F9;
        settings->change(changed);
    }
    // Only the owner may enter the folder, mode 0700. Neither "config" nor "colourflight" existed
    // before, so change() has to make both levels.
    EXPECT_EQ(std::filesystem::status(folder).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
    EXPECT_EQ(filesIn(folder), std::vector<std::filesystem::path>{file}) << "no temporary file left behind";
    // `read` is a copy, so the checks below do not depend on the object opened here outliving this
    // statement.
    const PlayerSettings read = FileSettings::open(file, log)->current();
    // The volumes have gone out to text and come back, so they are compared with gtest's small
    // float tolerance instead of exactly.
    EXPECT_FLOAT_EQ(read.musicVolume, 0.3f);
    EXPECT_FLOAT_EQ(read.effectsVolume, 0.6f);
    EXPECT_TRUE(read.fullscreen);
    EXPECT_FALSE(read.vsync);
    EXPECT_TRUE(read.colourAssist);
    EXPECT_EQ(read.keys.jump, Key::W);
    EXPECT_EQ(read.keys.colour, Key::C);
    EXPECT_EQ(read.keys.screenshot, Key::F9);

    // A file the player wrote keeps its own fields through the game's writes.
    std::ofstream(file) << R"({"ads":{"appId":"secret-app"},"chestWaitMs":1500,"mine":[1,2],"colourAssist":true})";
    {
        auto settings = FileSettings::open(file, log);
        EXPECT_TRUE(settings->current().colourAssist);
        // change() takes a complete PlayerSettings, so the edit starts from what was read. A fresh
        // object would carry the default colourAssist in place of the file's true.
        PlayerSettings changed = settings->current();
        changed.musicVolume = 0.5f;
        settings->change(changed);
    }
    EXPECT_EQ(readSettings(file, log).adAppId, "secret-app");
    EXPECT_EQ(readSettings(file, log).chestWaitMs, 1500.0f);
    // Looked for in the raw text, because the field means nothing to the settings types the test
    // reads.
    EXPECT_NE(readText(file).find("\"mine\""), std::string::npos);
    EXPECT_FLOAT_EQ(FileSettings::open(file, log)->current().musicVolume, 0.5f);
    // Covers every open, read and write above: neither the missing file at the start nor the
    // unknown field "mine" is worth a log line.
    EXPECT_TRUE(lines.lines().empty());
}

// Holds no expected values, because the same defaults for keys, music volume and fullscreen must
// be in force after each of these texts.
struct BadPlayerFileCase {
    const char* what;
    const char* text;
    const char* logSays;  // what readSettings says of it
};

// A file the game could not fully read: one line when read, the defaults for what
// was wrong, and the file kept aside before the game's first write replaces it.
TEST(PlayerSettingsFile, ABadFileIsKeptAsideBeforeTheGameWritesANewOne) {
    // A clash counts even when the file names only one of the two keys: the fifth text binds jump
    // to "c", which is already the default key of colour. The last one shows that a real key,
    // escape, can still be refused as a binding.
    const BadPlayerFileCase cases[] = {
        {"not JSON", R"({"sound": {"music": 0.2)", "not valid JSON"},
        {"a volume out of range", R"({"sound":{"music":3},"colourAssist":true})", "sound.music must be a number"},
        {"a flag of the wrong type", R"({"window":{"fullscreen":"yes"}})", "window.fullscreen must be true or false"},
        {"an unknown key name", R"({"keys":{"jump":"hyperspace"}})", "keys.jump must name a key"},
        {"one key for two actions", R"({"keys":{"jump":"c"}})", "keys.jump and keys.colour name the same key"},
        {"the settings key bound", R"({"keys":{"pause":"escape"}})", "keys.pause must name a key"},
    };
    for (const BadPlayerFileCase& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        const auto file = dir / "settings.json";
        std::ofstream(file) << c.text;
        Log log;
        CapturedLog lines(log);
        // Called only for the line it logs; the settings it returns are not used.
        readSettings(file, log);
        ASSERT_EQ(lines.lines().size(), 1u);
        EXPECT_NE(lines.lines()[0].find(file.string()), std::string::npos) << lines.lines()[0];
        EXPECT_NE(lines.lines()[0].find(c.logSays), std::string::npos) << lines.lines()[0];

        auto settings = FileSettings::open(file, log);
        // One bad binding brings back the whole default set, so a clash leaves no action without
        // its own key.
        EXPECT_EQ(settings->current().keys, KeyBindings{});
        EXPECT_FLOAT_EQ(settings->current().musicVolume, 1.0f);
        EXPECT_FALSE(settings->current().fullscreen);
        EXPECT_EQ(readText(file), c.text) << "untouched until the game writes";

        PlayerSettings changed = settings->current();
        changed.effectsVolume = 0.4f;
        settings->change(changed);
        std::vector<std::filesystem::path> aside;
        for (const auto& path : filesIn(dir.path())) {
            // Only the start of the name is fixed here; whatever follows "bad-" is left open.
            if (path.filename().string().starts_with("settings.json.bad-")) aside.push_back(path);
        }
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(readText(aside[0]), c.text);
        EXPECT_FLOAT_EQ(FileSettings::open(file, log)->current().effectsVolume, 0.4f);
        // The first line is the complaint from readSettings, the second names the copy kept aside.
        // Opening the file through FileSettings, before and after the write, adds none.
        ASSERT_EQ(lines.lines().size(), 2u);
        EXPECT_NE(lines.lines()[1].find(aside[0].string()), std::string::npos) << lines.lines()[1];

        // Only the first write moves a file aside.
        changed.effectsVolume = 0.5f;
        settings->change(changed);
        // Still two files, settings.json and the one copy: what the second write replaces is the
        // game's own output and no longer the player's bad text.
        EXPECT_EQ(filesIn(dir.path()).size(), 2u);
    }
}

// A wrong field the game does not write stays as the player wrote it, so the file
// needs no copy: the next start says the same about it, and nothing piles up.
TEST(PlayerSettingsFile, AWrongFieldOutsideThePlayersPartIsWrittenBackAsItStands) {
    test::TempDir dir;
    const auto file = dir / "settings.json";
    std::ofstream(file) << R"({"ads":{"bannerId":7},"colourAssist":true})";
    Log log;
    auto settings = FileSettings::open(file, log);
    EXPECT_TRUE(settings->current().colourAssist);
    PlayerSettings changed = settings->current();
    changed.musicVolume = 0.2f;
    settings->change(changed);
    EXPECT_EQ(filesIn(dir.path()), std::vector<std::filesystem::path>{file});
    // The text above has no space after the colon, so finding one shows that the file was written
    // anew while the wrong value 7 was kept.
    EXPECT_NE(readText(file).find("\"bannerId\": 7"), std::string::npos) << readText(file);
    EXPECT_FLOAT_EQ(FileSettings::open(file, log)->current().musicVolume, 0.2f);
}

TEST(PlayerSettingsFile, AFolderThatCannotBeMadeLeavesTheSettingsInForceAndSaysSo) {
    test::TempDir dir;
    // With a plain file in that place no folder can be made below it, whatever rights the user
    // running the test has.
    std::ofstream(dir / "config") << "a file where the config folder should be";
    Log log;
    CapturedLog lines(log);
    auto settings = FileSettings::open(dir / "config" / "colourflight" / "settings.json", log);
    PlayerSettings changed;
    changed.colourAssist = true;
    settings->change(changed);
    // The change holds for the running game even though it could not be saved.
    EXPECT_TRUE(settings->current().colourAssist);
    ASSERT_EQ(lines.lines().size(), 1u);
    EXPECT_NE(lines.lines()[0].find("cannot make the folder"), std::string::npos) << lines.lines()[0];
    EXPECT_EQ(readText(dir / "config"), "a file where the config folder should be");
}

TEST(KeyNames, EveryNamedKeyReadsBackAndNamesIgnoreCase) {
    for (int code = 0; code < 400; ++code) {
        const Key key = static_cast<Key>(code);
        const std::string name = keyName(key);
        // Codes without a name give an empty text and are skipped, so the loop can try every
        // number from 0 to 399.
        if (name.empty()) continue;
        // This also rules out two keys in the range sharing a name, since the name could then lead
        // back to only one of them.
        EXPECT_EQ(keyFromName(name), key) << name;
    }
    EXPECT_EQ(keyFromName("SPACE"), Key::Space);
    EXPECT_EQ(keyFromName("F12"), Key::F12);
    EXPECT_EQ(keyFromName("f13"), std::nullopt);
    EXPECT_EQ(keyFromName(""), std::nullopt);
    // The whole text has to match: "c" names a key, but a longer text that merely begins with it
    // does not.
    EXPECT_EQ(keyFromName("cc"), std::nullopt);
}

}  // namespace
}  // namespace cf::app
