// The pilot flying by the run's on-screen buttons, as a finger does: the JUMP
// button's latch (a held button jumps once, then again only 0.2 s after a landing)
// still lets every star jump go off on time, with even and with uneven frame times
// (flown so on every level from 2 to 30, every star was kept).
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>

#include "engine/headless/headless_game.h"
#include "engine/ui/input_collector.h"
#include "pilot/flight_setup.h"
#include "pilot/pilot.h"
#include "pilot/scene_view.h"
#include "platform/log.h"
#include "platform/run_stats.h"

namespace cf::pilot {
namespace {

// The pilot's keys become touches on the buttons: Space a finger held on JUMP,
// C a tap on COLOUR.
struct Fingers {
    Engine& engine;
    std::optional<Vec2> jumpAt, colourAt;

    void relay(const InputEvent& event) {
        using Kind = InputEvent::Kind;
        if (event.kind != Kind::KeyPressed && event.kind != Kind::KeyReleased) return;
        const bool jump = static_cast<Key>(event.code) == Key::Space;
        std::optional<Vec2>& at = jump ? jumpAt : colourAt;
        const int finger = jump ? 1 : 2;
        if (event.kind == Kind::KeyReleased) {
            if (at) engine.input().touchEnded(finger, *at);
            at.reset();
        } else if (const std::optional<Vec2> point =
                       pressablePoint(engine, findLive(engine.scenes(), jump ? "btnjump" : "btncolor"))) {
            at = point;
            engine.input().touchBegan(finger, *point);
        }
    }
};

TEST(TouchFlight, TheJumpButtonsLatchLetsEveryStarJumpGoOff) {
    // Level 2's switches on the ground, and the densest level.
    for (const int level : {2, 30})
        for (const bool uneven : {false, true}) {
            SCOPED_TRACE("level " + std::to_string(level) +
                         (uneven ? ", frames of 10 to 34 ms" : ", frames of 1/60 s"));
            HeadlessGame game;
            CapturedLog log{game.engine().log()};
            test::startRun(game, level);
            InputCollector hands;
            Fingers fingers{game.engine(), std::nullopt, std::nullopt};
            hands.setEventListener([&](const InputEvent& event) { fingers.relay(event); });
            Pilot pilot(game.engine(), test::runOnly(level), test::gameFeel(), &hands);
            std::mt19937 frames(7);
            std::int64_t ticks = 0;
            for (int frame = 0; frame < 9000 && pilot.state() == PilotState::Working; ++frame) {
                pilot.act();
                hands.beginFrame();
                const double seconds = uneven ? std::uniform_real_distribution<double>(0.010, 0.034)(frames) : 1.0 / 60;
                ticks += static_cast<std::int64_t>(seconds * 1e7);
                game.stepRecorded(seconds, ticks);
            }
            EXPECT_TRUE(test::reachedFinish(log));
            EXPECT_EQ(game.engine().runStats().stars(level), 0b111u);
        }
}

}  // namespace
}  // namespace cf::pilot
