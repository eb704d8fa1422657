#include "platform/run_stats.h"

#include <algorithm>
#include <limits>

namespace cf {

LevelRunRecord RunStats::record(int level) const {
    const auto found = records_.find(level);
    return found == records_.end() ? LevelRunRecord{} : found->second;
}

int RunStats::startAttempt(int level) {
    LevelRunRecord& r = records_[level];
    // The count stops at the most an int holds rather than wrap to a negative one.
    if (r.attempts < std::numeric_limits<int>::max()) ++r.attempts;
    ++revision_;
    keep(level, r);
    return r.attempts;
}

void RunStats::reach(int level, int percent) {
    const int clamped = std::clamp(percent, 0, 100);
    LevelRunRecord& r = records_[level];
    if (clamped <= r.bestPercent) return;
    r.bestPercent = clamped;
    ++revision_;
    keep(level, r);
}

void RunStats::forgetAll() {
    records_.clear();
    ++revision_;
    keepNone();
}

}  // namespace cf
