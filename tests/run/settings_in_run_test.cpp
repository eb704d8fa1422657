// The settings screen over a paused run, and the colour button's state symbol
// that colour assist adds.
#include <gtest/gtest.h>

#include "platform/player_settings.h"
#include "run/run_fixture.h"

namespace cf::game::test {
namespace {

struct SettingsInRunTest : RunTest {
    bool shown(std::string_view name) { return driver.get(name).activeInHierarchy(); }
    void setColourAssist(bool on) {
        PlayerSettings settings = engine().settings().current();
        settings.colourAssist = on;
        engine().settings().change(settings);
    }
};

TEST_F(SettingsInRunTest, OpensFromThePausePanelAndTheRunStaysPaused) {
    startRun(2);
    untilLive();
    game.step();  // the pause button shows from the frame after the countdown
    driver.click("btnpause");
    ASSERT_TRUE(shown("gopausemenu"));
    driver.click("btnPauseSettings");
    EXPECT_TRUE(shown("settingspanel"));
    driver.click("btnColourAssist");
    EXPECT_TRUE(engine().settings().current().colourAssist);
    EXPECT_EQ(timeScale(), 0.0f);
    driver.keyTap(Key::Escape);
    EXPECT_FALSE(shown("settingspanel"));
    EXPECT_TRUE(shown("gopausemenu"));
    // Escape on the pause panel opens the screen again.
    driver.keyTap(Key::Escape);
    EXPECT_TRUE(shown("settingspanel"));
}

TEST_F(SettingsInRunTest, TheColourButtonShowsTheShipsStateOnlyWithColourAssist) {
    startRun(2);
    untilLive();
    game.step();
    EXPECT_FALSE(shown("dots"));
    EXPECT_FALSE(shown("stripes"));

    setColourAssist(true);
    game.step();
    ASSERT_TRUE(model().compareTag("green"));
    EXPECT_TRUE(shown("dots"));
    EXPECT_FALSE(shown("stripes"));

    driver.click("btncolor");
    ASSERT_TRUE(model().compareTag("blue"));
    EXPECT_FALSE(shown("dots"));
    EXPECT_TRUE(shown("stripes"));

    setColourAssist(false);
    game.step();
    EXPECT_FALSE(shown("dots"));
    EXPECT_FALSE(shown("stripes"));
}

}  // namespace
}  // namespace cf::game::test
