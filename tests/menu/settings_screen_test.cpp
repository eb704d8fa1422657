// The settings screen of the menu: opened by its button or Escape, every change in
// force at once (the sound's group volumes on the next frame), and Escape kept
// from opening it over the menu's other panels.
#include <gtest/gtest.h>

#include "menu/menu_fixture.h"
#include "platform/audio.h"
#include "platform/player_settings.h"
#include "platform/ui.h"

namespace cf::game::test {
namespace {

struct SettingsScreenTest : MenuTest {
    PlayerSettings settings() { return engine().settings().current(); }
    std::string text(std::string_view name) {
        GameObject& object = driver.get(name);
        if (auto* label = object.getComponent<Label>()) return label->text;
        return object.findChild(object.name() + " text")->getComponent<Label>()->text;
    }
};

TEST_F(SettingsScreenTest, ChangesTakeEffectAtOnceAndShowWhatIsInForce) {
    openMenu();
    settle();
    click("btnSettings");
    ASSERT_TRUE(shown("settingspanel"));
    EXPECT_EQ(text("musicvolume"), "100%");
    EXPECT_EQ(text("btnColourAssist"), "Colour assist: OFF");

    click("btnMusicDown");
    click("btnMusicDown");
    click("btnMusicDown");
    click("btnEffectsDown");
    click("btnColourAssist");
    click("btnFullscreen");
    click("btnVsync");
    const PlayerSettings now = settings();
    EXPECT_FLOAT_EQ(now.musicVolume, 0.7f);
    EXPECT_FLOAT_EQ(now.effectsVolume, 0.9f);
    EXPECT_TRUE(now.colourAssist);
    EXPECT_TRUE(now.fullscreen);
    EXPECT_FALSE(now.vsync);
    EXPECT_EQ(text("musicvolume"), "70%");
    EXPECT_EQ(text("effectsvolume"), "90%");
    EXPECT_EQ(text("btnColourAssist"), "Colour assist: ON");
    EXPECT_EQ(text("btnFullscreen"), "Fullscreen: ON");
    EXPECT_EQ(text("btnVsync"), "Vsync: OFF");
    EXPECT_FLOAT_EQ(engine().audio().groupVolume(SoundGroup::Music), 0.7f);
    EXPECT_FLOAT_EQ(engine().audio().groupVolume(SoundGroup::Effects), 0.9f);
    EXPECT_EQ(object("auBgMusic").getComponent<AudioSource>()->group, SoundGroup::Music);

    click("btnSettingsBack");
    EXPECT_FALSE(shown("settingspanel"));
    EXPECT_TRUE(shown("goShipMenu"));
}

TEST_F(SettingsScreenTest, VolumesStopAtTheEndsInWholeSteps) {
    openMenu();
    settle();
    click("btnSettings");
    for (int i = 0; i < 12; ++i) driver.click("btnMusicUp");
    EXPECT_FLOAT_EQ(settings().musicVolume, 1.0f);
    for (int i = 0; i < 12; ++i) driver.click("btnMusicDown");
    EXPECT_FLOAT_EQ(settings().musicVolume, 0.0f);
    EXPECT_EQ(text("musicvolume"), "0%");
    driver.click("btnMusicUp");
    EXPECT_FLOAT_EQ(settings().musicVolume, 0.1f);
}

TEST_F(SettingsScreenTest, EscapeOpensAndClosesItFromTheStartScreenAndThePausePanelOnly) {
    openMenu();
    settle();
    driver.keyTap(Key::Escape);
    EXPECT_TRUE(shown("settingspanel"));
    driver.keyTap(Key::Escape);
    EXPECT_FALSE(shown("settingspanel"));

    // Over the reset question it stays shut: that panel wants an answer first.
    click("btnResetProgress");
    ASSERT_TRUE(shown("resetpanel"));
    driver.keyTap(Key::Escape);
    EXPECT_FALSE(shown("settingspanel"));
    click("btnResetCancel");

    click("btnpause");
    ASSERT_TRUE(shown("gopauseMEnu"));
    click("btnPauseSettings");
    EXPECT_TRUE(shown("settingspanel"));
    click("btnSettingsBack");
    EXPECT_TRUE(shown("gopauseMEnu"));

    // Not from the showroom: there Escape has no meaning yet.
    click("btnResume");
    openShowroom();
    ASSERT_TRUE(shown("goShipSelUI"));
    driver.keyTap(Key::Escape);
    EXPECT_FALSE(shown("settingspanel"));
}

}  // namespace
}  // namespace cf::game::test
