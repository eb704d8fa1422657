// F3's frame-time readout: its figures, and an overlay object that survives scene loads.
#include "engine/ui/frame_time_overlay.h"

#include <gtest/gtest.h>

#include "engine/headless/headless_game.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/scene_manager.h"
#include "platform/ui.h"
#include "support/driver.h"

namespace cf {
namespace {

// Checks the text that the overlay builds from an average and a worst frame time, then drives a
// live overlay through a running headless game. Frame times are fed in by hand through frame(), so
// the figures don't depend on how fast the test runs. The label is looked up again by name after
// the scene load, which shows that the object itself was kept.
TEST(FrameTimeOverlay, ReadsOutAverageWorstAndRate) {
    EXPECT_EQ(FrameTimeOverlay::readout(1.0 / 60.0, 0.02), "16.7 ms avg  20.0 ms max  60 fps");
    EXPECT_EQ(FrameTimeOverlay::readout(1.0 / 144.0, 1.0 / 144.0), "6.9 ms avg  6.9 ms max  144 fps");
}

TEST(FrameTimeOverlay, ShowsTheLastHalfSecondAndOutlivesSceneLoads) {
    HeadlessGame game;
    SceneManager& scenes = game.engine().scenes();
    scenes.registerScene("one", 0, [](Scene& scene) { scene.createObject("thing"); });
    scenes.registerScene("two", 1, [](Scene& scene) { scene.createObject("other"); });
    scenes.loadScene("one");
    game.step();
    test::Driver driver(game);

    FrameTimeOverlay overlay(scenes);
    overlay.toggle();
    ASSERT_TRUE(overlay.shown());
    // A half second of frames: 29 quick ones and one slow hitch.
    for (int i = 0; i < 29; ++i) overlay.frame(0.016);
    // 29 x 0.016 s is 0.464 s, and this frame brings the sum to 0.5 s, so the label now holds
    // figures for 30 frames: 16.7 ms on average, 36 ms at worst.
    overlay.frame(0.036);
    Label* label = driver.get("frame times").getComponent<Label>();
    EXPECT_EQ(label->text, FrameTimeOverlay::readout(0.5 / 30.0, 0.036));
    EXPECT_TRUE(label->gameObject().activeInHierarchy());

    scenes.loadScene("two");
    game.step(2);
    ASSERT_NE(driver.find("frame times"), nullptr) << "gone with the scene";
    EXPECT_EQ(driver.get("FrameTimeOverlay").getComponent<Canvas>()->sortOrder, 1000);

    overlay.toggle();
    EXPECT_FALSE(driver.get("frame times").activeInHierarchy());
    overlay.frame(1.0);  // hidden: no figures gathered
    EXPECT_FALSE(driver.get("frame times").activeInHierarchy());
}

}  // namespace
}  // namespace cf
