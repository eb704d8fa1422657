// On the desktop the run's JUMP and COLOUR buttons name their keys once the player
// has used one (the keys set in the settings); the phone shows the buttons alone.
#include <string>

#include "platform/player_settings.h"
#include "run_fixture.h"

namespace cf::game::test {
namespace {

struct ButtonKeys : RunTest {
    bool tagShown(const char* name) { return driver.get(name).activeInHierarchy(); }
    std::string tag(const char* name) { return driver.get(name).getComponent<Label>()->text; }
};

TEST_F(ButtonKeys, TheTagsComeWithTheFirstKeyAndNameThePlayersKeys) {
    startRun(2);
    untilLive();
    game.step(5);
    EXPECT_FALSE(tagShown("btnjump key")) << "no key used yet: the buttons alone";
    EXPECT_FALSE(tagShown("btncolor key"));
    driver.keyTap(Key::C);
    ASSERT_TRUE(tagShown("btnjump key"));
    ASSERT_TRUE(tagShown("btncolor key"));
    EXPECT_EQ(tag("btnjump key"), "SPACE");
    EXPECT_EQ(tag("btncolor key"), "C");

    PlayerSettings settings = engine().settings().current();
    settings.keys.jump = Key::Up;
    settings.keys.colour = Key::F5;
    engine().settings().change(settings);
    game.step();
    EXPECT_EQ(tag("btnjump key"), "UP");
    EXPECT_EQ(tag("btncolor key"), "F5");

    // The next run of the same game keeps them: the player is on the keyboard.
    controller().gameover();
    game.step(2);
    untilLive();
    EXPECT_TRUE(tagShown("btnjump key"));
}

TEST(ButtonKeysOnThePhone, TheTouchProfileShowsTheButtonsAsTheyAre) {
    HeadlessOptions options;
    options.platform = PlatformProfile::AndroidSim;
    HeadlessGame game(std::move(options));
    Driver driver(game);
    CapturedLog log(game.engine().log());
    installGame(game.engine().runtime());
    launchRun(game.engine().runtime(), {2, 0, 0});
    game.step(2);
    ASSERT_TRUE(driver.runUntil([&] { return session(game.engine().runtime()).countdown == 0.0f; }, 600));
    driver.keyTap(Key::C);
    driver.keyTap(Key::Space);
    game.step(5);
    EXPECT_FALSE(driver.get("btnjump key").activeInHierarchy());
    EXPECT_FALSE(driver.get("btncolor key").activeInHierarchy());
    EXPECT_EQ(driver.get("btnjump text").getComponent<Label>()->text, "JUMP");
}

}  // namespace
}  // namespace cf::game::test
