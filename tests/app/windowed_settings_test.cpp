// The window keeps the player's settings: a change made in one session is in
// force in the next, and the window follows fullscreen and the volumes at once.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/windowed_game.h"
#include "engine/sdl/sdl_game_loop.h"
#include "platform/audio.h"
#include "platform/player_settings.h"
#include "platform/scene_manager.h"
#include "scenes/menu_scene.h"
#include "state/game_session.h"
#include "store/temp_dir.h"

namespace cf::app {
namespace {

TEST(WindowedSettings, AChangeIsInForceAtOnceAndInTheNextSession) {
    // Set in this process, since the window is opened here and not in a child, and before open,
    // because SDL picks its driver when video starts.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    test::TempDir dir;
    CommonOptions options;
    options.dataDir = dir / "data";
    WindowedGameOptions windowed;
    windowed.window.hidden = true;
    windowed.sound = false;
    windowed.settingsFile = dir / "config" / "colourflight" / "settings.json";
    // Lives outside the block so the second session can be compared with what the first one asked
    // for.
    PlayerSettings wanted;
    {
        std::string error;
        auto window = WindowedGame::open(options, windowed, error);
        ASSERT_TRUE(window) << error;
        Engine& engine = window->engine();
        engine.scenes().loadScene(game::kMainmenuBuildIndex);
        // With no settings file yet, the session must start from the defaults.
        EXPECT_EQ(engine.settings().current(), PlayerSettings{});
        wanted.musicVolume = 0.4f;
        wanted.colourAssist = true;
        wanted.fullscreen = true;
        wanted.keys.pause = Key::Tab;
        engine.settings().change(wanted);
        LoopOptions loop;
        // Three frames are enough for the loop to run and return by itself; the window and the
        // music volume are checked after it.
        loop.maxFrames = 3;
        EXPECT_EQ(runWindowed(engine, window->window(), loop), 0);
        EXPECT_TRUE(window->window().fullscreen());
        EXPECT_FLOAT_EQ(engine.audio().groupVolume(SoundGroup::Music), 0.4f);
    }
    // The first window is destroyed at the end of the block, so the file is what carries the
    // settings over. The second open gets the same options and no call to change.
    ASSERT_TRUE(std::filesystem::exists(windowed.settingsFile));
    std::string error;
    auto window = WindowedGame::open(options, windowed, error);
    ASSERT_TRUE(window) << error;
    EXPECT_EQ(window->engine().settings().current(), wanted);
    EXPECT_TRUE(window->window().fullscreen()) << "the window opens as it was left";
}

}  // namespace
}  // namespace cf::app
