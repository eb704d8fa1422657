// The game's speed does not depend on the display's refresh rate: the same run at
// 60 and at 144 frames per second passes the same points of the track, and ends,
// at the same game time within one physics step, counted from the frame the run
// goes live. (The opening's waits and the countdown end on the first frame after
// their time, so at 60 Hz the run goes live up to a frame later than at 144 Hz.)
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "run/run_fixture.h"

namespace cf::game::test {
namespace {

struct Flight {
    double live = -1.0;                // game time of the frame the countdown reached 0
    std::optional<double> reached[3];  // game time when the ship's z first passed each mark
    std::optional<double> ended;       // game time when the ship's object went inactive (a crash)
    std::optional<double> cleared;     // game time when the level-cleared panel showed
};

constexpr float kMarks[] = {10.0f, 20.0f, 35.0f};  // m, all before level 18's first block of the other colour

Flight fly(int level, double frameSeconds) {
    HeadlessOptions options;
    options.frameSeconds = frameSeconds;
    HeadlessGame game(std::move(options));
    installGame(game.engine().runtime());
    launchRun(game.engine().runtime(), {level, 0, 0});
    Flight flight;
    const double limit = 40.0;  // game seconds
    double before = 0.0;
    float zBefore = 0.0f;
    for (int frame = 0; game.engine().time().time() < limit; ++frame) {
        game.step();
        const std::shared_ptr<playerscript> ship = session(game.engine().runtime()).objplayer;
        if (!ship || ship->isDestroyed()) continue;
        if (session(game.engine().runtime()).countdown != 0.0f) continue;
        if (flight.live < 0.0) {
            flight.live = game.engine().time().time();
            before = 0.0;
            zBefore = ship->transform().position().z;
        }
        const double now = game.engine().time().time() - flight.live;
        const float z = ship->transform().position().z;
        // The crossing is placed between the two frames that straddle it, so the
        // frame rate's own sampling does not count against it.
        for (std::size_t i = 0; i < std::size(kMarks); ++i) {
            if (flight.reached[i] || z < kMarks[i]) continue;
            const double share = z > zBefore ? (kMarks[i] - zBefore) / (z - zBefore) : 1.0;
            flight.reached[i] = before + share * (now - before);
        }
        before = now;
        zBefore = z;
        if (!flight.ended && !ship->gameObject().activeSelf()) flight.ended = now;
        if (!flight.cleared && ship->FINISH->activeSelf()) flight.cleared = now;
        if (flight.ended || flight.cleared) break;
    }
    return flight;
}

void expectWithinAStep(const std::optional<double>& a, const std::optional<double>& b, const char* what) {
    ASSERT_EQ(a.has_value(), b.has_value()) << what;
    if (!a) return;
    EXPECT_LE(std::abs(*a - *b), GameTime::kPhysicsStep)
        << what << ": " << *a << " s at 60 Hz, " << *b << " s at 144 Hz";
}

TEST(FrameRate, TheSameRunKeepsTheSameGameTimeAt60And144Hz) {
    // Level 18 without input crashes into the other colour (a fall would leave the
    // ship active under the end panel, with time standing still).
    const Flight at60 = fly(18, 1.0 / 60.0);
    const Flight at144 = fly(18, 1.0 / 144.0);
    ASSERT_TRUE(at60.reached[0]) << "the run never passed the first mark";
    for (std::size_t i = 0; i < std::size(kMarks); ++i) expectWithinAStep(at60.reached[i], at144.reached[i], "mark");
    expectWithinAStep(at60.ended, at144.ended, "crash");
    expectWithinAStep(at60.cleared, at144.cleared, "finish");
    std::printf(
        "live at %.4f s (60 Hz) and %.4f s (144 Hz); from then: 60 Hz: marks %.3f %.3f %.3f end %.3f; 144 Hz: marks "
        "%.3f %.3f %.3f end %.3f\n",
        at60.live, at144.live, at60.reached[0].value_or(-1), at60.reached[1].value_or(-1), at60.reached[2].value_or(-1),
        at60.ended.value_or(at60.cleared.value_or(-1)), at144.reached[0].value_or(-1), at144.reached[1].value_or(-1),
        at144.reached[2].value_or(-1), at144.ended.value_or(at144.cleared.value_or(-1)));
}

// Smooth at any refresh rate: once live, the ship moves forward every frame by its
// speed times the frame time, never standing still for a frame while the fixed
// physics steps (50 a second) fall between frames.
TEST(FrameRate, TheShipMovesEvenlyEveryFrameAt60And144Hz) {
    for (const double frameSeconds : {1.0 / 60.0, 1.0 / 144.0}) {
        SCOPED_TRACE(frameSeconds);
        HeadlessOptions options;
        options.frameSeconds = frameSeconds;
        HeadlessGame game(std::move(options));
        installGame(game.engine().runtime());
        Driver driver(game);
        launchRun(game.engine().runtime(), {2, 0, 0});
        game.step(2);
        ASSERT_TRUE(driver.runUntil([&] { return session(game.engine().runtime()).countdown == 0.0f; }, 2000));
        game.step(30);
        const auto z = [&] { return session(game.engine().runtime()).objplayer->transform().position().z; };
        const float even = session(game.engine().runtime()).objplayer->MoveSpeed * static_cast<float>(frameSeconds);
        float before = z();
        for (int i = 0; i < 120; ++i) {
            game.step();
            EXPECT_NEAR(z() - before, even, even * 0.02f) << "frame " << i;
            before = z();
        }
    }
}

}  // namespace
}  // namespace cf::game::test
