#pragma once
// Holds an even frame rate where the display does not. Asked for vsync, the window may
// refuse the swap interval (Xvfb, some virtual machines and remote desktops) or accept
// it while its swap returns at once; then nothing waits for the display and the loop
// would spin as fast as it can. The pacer watches the swaps and, in those cases, says
// how long to wait after each swap so that frames are presented one refresh apart.
//
// Pure: it takes times and returns waits; the window loop reads the clock and sleeps.
// All times are seconds of one monotonic real-time clock.
#include <string>
#include <vector>

namespace cf {

class FramePacer {
public:
    enum class Mode {
        Uncapped,  // vsync not asked for (--no-vsync or the setting off): no waits
        Probing,   // vsync accepted: watching whether the swaps really wait
        Vsync,     // the swaps wait for the display: no waits of ours
        Timer,     // vsync refused or not waiting: our own waits, one refresh apart
    };

    static constexpr double kFallbackRefreshHz = 60.0;  // when the display rate is unknown
    static constexpr int kProbeSwaps = 30;              // swaps watched before deciding

    // refreshHz <= 0 means unknown (the fallback rate is used).
    FramePacer(double refreshHz, bool vsyncWanted, bool vsyncAccepted);

    // `now`: the time just after a swap. Returns how long to wait before starting the
    // next frame (0 when no wait is due).
    double afterSwap(double now);

    Mode mode() const { return mode_; }
    double intervalSeconds() const { return interval_; }
    // One line for the log saying which pacing is in force ("" while still probing).
    std::string describe() const;

private:
    double interval_;
    Mode mode_;
    double lastSwap_ = -1.0;
    double frameStart_ = -1.0;  // when the current frame began, in Timer mode
    std::vector<double> probe_;
};

}  // namespace cf
