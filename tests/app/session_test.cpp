// The session shape every command drives: one step() is one frame, a signal ends
// the session before the next frame, a recorded frame's time is used as given,
// and the window session steps the same way as the headless one.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <sstream>

#include "app/headless_session.h"
#include "app/session.h"
#include "app/window_session.h"
#include "platform/game_time.h"
#include "platform/kv_store.h"
#include "platform/scene_manager.h"
#include "state/build_indices.h"
#include "state/game_session.h"
#include "store/temp_dir.h"

namespace cf::app {
namespace {

struct SessionTest : ::testing::Test {
    CommonOptions options(bool headless) {
        CommonOptions o;
        o.headless = headless;
        o.dataDir = dir / "data";
        return o;
    }
    test::TempDir dir;
    std::ostringstream err;
};

TEST_F(SessionTest, EachStepIsOneFrameAndTheRunOpensAsTheMenuWouldLaunchIt) {
    SessionSetup setup;
    setup.opening = SessionSetup::Opening::Run;
    setup.run = {4, 2, 3};
    const std::unique_ptr<Session> session = openSession(options(true), setup, err);
    ASSERT_TRUE(session);
    EXPECT_FALSE(session->windowed());
    Engine& engine = session->engine();
    for (long frame = 1; frame <= 3; ++frame) {
        ASSERT_TRUE(session->step());
        EXPECT_EQ(engine.time().frameCount(), frame);
    }
    EXPECT_EQ(engine.scenes().activeSceneName(), game::kGameplayScene);
    EXPECT_EQ(session->finish(), "");
    EXPECT_TRUE(engine.store().isPersistent());
    EXPECT_EQ(engine.store().getText("level0locked"), "no") << "the launch seeded the lock maps in the data folder";
}

TEST_F(SessionTest, ASignalEndsTheSessionBeforeAnotherFrame) {
    HeadlessSession session(options(true), SessionSetup{}, err);
    ASSERT_TRUE(session.step());
    std::raise(SIGTERM);
    EXPECT_FALSE(session.step());
    EXPECT_FALSE(session.step());
    EXPECT_EQ(session.engine().time().frameCount(), 1);
    EXPECT_TRUE(session.interrupted());
    EXPECT_EQ(session.interruptionExitCode(), 128 + SIGTERM);
    EXPECT_EQ(session.finish(), "");
}

TEST_F(SessionTest, ARecordedFrameRunsWithItsOwnTimeAndClock) {
    SessionSetup setup;
    setup.recordedFrames = true;
    HeadlessSession session(options(true), setup, err);
    session.setNextFrame(0.05, kUnixEpochTicks + 123456789);
    ASSERT_TRUE(session.step());
    EXPECT_NEAR(session.engine().time().unscaledTime(), 0.05, 1e-6);  // kept as a float frame time
    EXPECT_EQ(session.game().clock().nowTicks(), kUnixEpochTicks + 123456789);
    ASSERT_TRUE(session.step());  // back to the fixed frame time
    EXPECT_NEAR(session.engine().time().unscaledTime(), 0.05 + 1.0 / 60.0, 1e-6);
}

TEST_F(SessionTest, TheWindowSessionStepsOneFrameAtATimeToo) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    WindowSessionOptions window;
    window.windowed.window.hidden = true;
    window.windowed.sound = false;
    SessionSetup setup;
    setup.recordedFrames = true;  // frame times as given, so the test need not wait for real time
    std::string error;
    const std::unique_ptr<WindowSession> session = WindowSession::open(options(false), setup, window, error);
    ASSERT_TRUE(session) << error;
    EXPECT_TRUE(session->windowed());
    Engine& engine = session->engine();
    for (long frame = 1; frame <= 3; ++frame) {
        session->setNextFrame(0.025, kUnixEpochTicks + frame * 250000);
        ASSERT_TRUE(session->step());
        EXPECT_EQ(engine.time().frameCount(), frame);
    }
    EXPECT_NEAR(engine.time().unscaledTime(), 0.075, 1e-6);
    EXPECT_EQ(engine.scenes().activeSceneName(), game::kMainmenuScene);
    EXPECT_EQ(session->finish(), "");
}

}  // namespace
}  // namespace cf::app
