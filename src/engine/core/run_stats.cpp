/*
 * Keeps a record per level; each stored change raises the revision and goes to keep() or
 * keepNone().
 */
#include "platform/run_stats.h"

#include <algorithm>

namespace cf {

// An unknown level reads as a default record and is not added.
LevelRunRecord RunStats::record(int level) const {
    const auto found = records_.find(level);
    return found == records_.end() ? LevelRunRecord{} : found->second;
}

int RunStats::startAttempt(int level) {
    LevelRunRecord& r = records_[level];
    ++r.attempts;
    ++revision_;
    keep(level, r);
    return r.attempts;
}

void RunStats::reach(int level, int percent) {
    const int clamped = std::clamp(percent, 0, 100);
    LevelRunRecord& r = records_[level];
    // The best only rises: 40 after 60 changes nothing.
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
