// The settings file: defaults, partial files, and bad files as one line each.
#include "app/settings_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "store/temp_dir.h"

namespace cf::app {
namespace {

struct SettingsCase {
    const char* what;
    const char* text;           // nullptr: no file at all
    const char* logSays;        // nullptr: nothing logged
    const char* appId;          // expected
    float chestWaitMs;
};

TEST(SettingsFile, ReadsWhatItCanAndSaysOnceWhatItCannot) {
    const game::GameSettings defaults;
    const SettingsCase cases[] = {
        {"no file", nullptr, nullptr, "colourflight-demo-app", 5000.0f},
        {"empty object", "{}", nullptr, "colourflight-demo-app", 5000.0f},
        {"partial", R"({"ads":{"appId":"secret-app"},"chestWaitMs":1500})", nullptr, "secret-app", 1500.0f},
        {"not JSON", R"({"ads": )", "not valid JSON", "colourflight-demo-app", 5000.0f},
        {"an array", "[1,2]", "must hold one JSON object", "colourflight-demo-app", 5000.0f},
        {"a wrong type beside a good field", R"({"ads":{"appId":"secret-app","bannerId":7}})",
         "ads.bannerId must be a text", "secret-app", 5000.0f},
        {"a negative wait", R"({"chestWaitMs":-5})", "chestWaitMs must be a number", "colourflight-demo-app", 5000.0f},
        {"ads not an object", R"({"ads":"x"})", "ads must be an object", "colourflight-demo-app", 5000.0f},
    };
    for (const SettingsCase& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        const auto file = dir / "settings.json";
        if (c.text) std::ofstream(file) << c.text;
        Log log;
        CapturedLog lines(log);
        const game::GameSettings read = readSettings(file, log);
        EXPECT_EQ(read.adAppId, c.appId);
        EXPECT_EQ(read.chestWaitMs, c.chestWaitMs);
        EXPECT_EQ(read.shareLink, defaults.shareLink);
        if (!c.logSays) {
            EXPECT_TRUE(lines.lines().empty());
            continue;
        }
        ASSERT_EQ(lines.lines().size(), 1u);
        const std::string& line = lines.lines()[0];
        EXPECT_NE(line.find(file.string()), std::string::npos) << line;
        EXPECT_NE(line.find(c.logSays), std::string::npos) << line;
        EXPECT_EQ(line.find("secret-app"), std::string::npos) << "an identifier reached the log: " << line;
    }
}

TEST(SettingsFile, FollowsTheConfigFolderOfTheDesktop) {
    const char* home = std::getenv("HOME");
    const std::string savedHome = home ? home : "";
    setenv("XDG_CONFIG_HOME", "/tmp/cf-config", 1);
    EXPECT_EQ(defaultSettingsFile(), std::filesystem::path("/tmp/cf-config/colourflight/settings.json"));
    setenv("XDG_CONFIG_HOME", "relative", 1);
    setenv("HOME", "/home/pilot", 1);
    EXPECT_EQ(defaultSettingsFile(), std::filesystem::path("/home/pilot/.config/colourflight/settings.json"));
    unsetenv("XDG_CONFIG_HOME");
    if (home) setenv("HOME", savedHome.c_str(), 1);
}

}  // namespace
}  // namespace cf::app
