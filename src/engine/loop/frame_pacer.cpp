// Frame pacing: deciding between the display's vsync and waits of our own.
#include "engine/loop/frame_pacer.h"

#include <algorithm>
#include <cstdio>

namespace cf {

namespace {

// Swaps that come back faster than this share of a refresh did not wait for the display.
constexpr double kVsyncShare = 0.7;

}  // namespace

FramePacer::FramePacer(double refreshHz, bool vsyncWanted, bool vsyncAccepted)
    : interval_(1.0 / (refreshHz > 0.0 ? refreshHz : kFallbackRefreshHz)),
      mode_(!vsyncWanted    ? Mode::Uncapped
            : vsyncAccepted ? Mode::Probing
                            : Mode::Timer) {}

double FramePacer::afterSwap(double now) {
    const double previous = lastSwap_;
    lastSwap_ = now;
    if (mode_ == Mode::Probing && previous >= 0.0) {
        probe_.push_back(now - previous);
        if (static_cast<int>(probe_.size()) >= kProbeSwaps) {
            std::nth_element(probe_.begin(), probe_.begin() + kProbeSwaps / 2, probe_.end());
            mode_ = probe_[kProbeSwaps / 2] < kVsyncShare * interval_ ? Mode::Timer : Mode::Vsync;
            probe_.clear();
        }
    }
    if (mode_ != Mode::Timer) return 0.0;
    // Frame starts are kept one refresh apart, so frame times stay even; a frame slower
    // than a refresh, or a hitch, starts the next one at once and the schedule goes on
    // from there instead of rushing to catch up.
    frameStart_ = frameStart_ < 0.0 ? now : std::max(now, frameStart_ + interval_);
    return frameStart_ - now;
}

std::string FramePacer::describe() const {
    char hz[32];
    std::snprintf(hz, sizeof hz, "%.0f Hz", 1.0 / interval_);
    switch (mode_) {
        case Mode::Uncapped:
            return "frame pacing: none (vsync off)";
        case Mode::Probing:
            return "";
        case Mode::Vsync:
            return std::string("frame pacing: the display's vsync at ") + hz;
        case Mode::Timer:
            return std::string("frame pacing: our own, ") + hz + " (vsync refused or not waiting)";
    }
    return "";
}

}  // namespace cf
