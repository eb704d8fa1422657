// Frame pacing, simulated: a loop whose frames cost `work` seconds and whose swap
// blocks for `swapBlock` seconds (0: the swap returns at once), paced by FramePacer.
#include <gtest/gtest.h>

#include <vector>

#include "engine/loop/frame_pacer.h"

namespace cf {
namespace {

struct Loop {
    double work = 0.002;
    double swapBlock = 0.0;
    std::vector<double> hitches;  // extra seconds of work on frame i (0 elsewhere)

    // The times of the swaps of `frames` frames.
    std::vector<double> run(FramePacer& pacer, int frames) const {
        std::vector<double> swaps;
        double now = 0.0;
        for (int i = 0; i < frames; ++i) {
            now += work + (i < static_cast<int>(hitches.size()) ? hitches[static_cast<std::size_t>(i)] : 0.0);
            now += swapBlock;
            swaps.push_back(now);
            now += pacer.afterSwap(now);
        }
        return swaps;
    }
};

// The frame times from frame `from` on, each within `tolerance` of `expected`.
void expectEvenFrames(const std::vector<double>& swaps, std::size_t from, double expected, double tolerance = 1e-9) {
    for (std::size_t i = from + 1; i < swaps.size(); ++i)
        ASSERT_NEAR(swaps[i] - swaps[i - 1], expected, tolerance) << "frame " << i;
}

TEST(FramePacer, ChoosesItsModeFromWhatTheSwapsDo) {
    struct Case {
        const char* what;
        double refreshHz;
        bool wanted, accepted;
        double swapBlock;
        FramePacer::Mode mode;
        double frameTime;  // the steady frame time after the decision
    };
    const double work = Loop{}.work;
    const Case cases[] = {
        {"vsync off runs uncapped", 60.0, false, false, 0.0, FramePacer::Mode::Uncapped, work},
        {"refused: our own waits at once", 60.0, true, false, 0.0, FramePacer::Mode::Timer, 1.0 / 60.0},
        {"accepted but swaps return at once", 60.0, true, true, 0.0, FramePacer::Mode::Timer, 1.0 / 60.0},
        {"accepted and swaps wait: the display paces", 60.0, true, true, 1.0 / 60.0 - work, FramePacer::Mode::Vsync,
         1.0 / 60.0},
        {"a 144 Hz display is paced at its rate", 144.0, true, false, 0.0, FramePacer::Mode::Timer, 1.0 / 144.0},
        {"an unknown rate falls back to 60 Hz", 0.0, true, false, 0.0, FramePacer::Mode::Timer, 1.0 / 60.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FramePacer pacer(c.refreshHz, c.wanted, c.accepted);
        Loop loop;
        loop.swapBlock = c.swapBlock;
        const std::vector<double> swaps = loop.run(pacer, 120);
        EXPECT_EQ(pacer.mode(), c.mode);
        expectEvenFrames(swaps, FramePacer::kProbeSwaps + 2, c.frameTime);
    }
}

TEST(FramePacer, AHitchRestartsTheScheduleInsteadOfRushingToCatchUp) {
    FramePacer pacer(60.0, true, false);
    Loop loop;
    loop.hitches.assign(40, 0.0);
    loop.hitches[20] = 0.5;
    const std::vector<double> swaps = loop.run(pacer, 60);
    expectEvenFrames({swaps.begin(), swaps.begin() + 20}, 1, 1.0 / 60.0);  // the first frame starts the schedule
    // No burst of frames after the hitch: the next frames keep a full refresh apart.
    expectEvenFrames({swaps.begin() + 21, swaps.end()}, 0, 1.0 / 60.0);
}

TEST(FramePacer, SlowFramesAreNeverDelayedFurther) {
    FramePacer pacer(60.0, true, false);
    Loop loop;
    loop.work = 0.030;  // slower than a refresh
    const std::vector<double> swaps = loop.run(pacer, 30);
    expectEvenFrames(swaps, 0, 0.030);
}

TEST(FramePacer, SaysOnceWhichPacingIsInForce) {
    EXPECT_EQ(FramePacer(60.0, false, false).describe(), "frame pacing: none (vsync off)");
    EXPECT_EQ(FramePacer(60.0, true, true).describe(), "");  // still watching the swaps
    EXPECT_EQ(FramePacer(0.0, true, false).describe(), "frame pacing: our own, 60 Hz (vsync refused or not waiting)");
}

}  // namespace
}  // namespace cf
