/*
 * Holds the best results per level in memory. An accepted change updates its map, raises revision_
 * and then hands the new value to the matching keep function; a result that is turned down returns
 * before both. Reading a level with no entry gives an empty value and adds nothing to the maps.
 */
#include "platform/run_stats.h"

#include <algorithm>
#include <bit>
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

unsigned RunStats::stars(int level) const {
    const auto found = stars_.find(level);
    return found == stars_.end() ? 0u : found->second;
}

void RunStats::clearedWithStars(int level, unsigned taken) {
    // Counts stars and ignores which ones: with 0b011 kept, 0b100 is refused, and so is 0b101, as
    // a tie keeps the older set.
    if (std::popcount(taken) <= std::popcount(stars(level))) return;
    stars_[level] = taken;
    ++revision_;
    keepStars(level, taken);
}

int RunStats::starTotal() const {
    int total = 0;
    for (const auto& [level, taken] : stars_) total += std::popcount(taken);
    return total;
}

const std::vector<std::uint8_t>& RunStats::ghost(int level) const {
    static const std::vector<std::uint8_t> none;
    const auto found = ghosts_.find(level);
    return found == ghosts_.end() ? none : found->second.track;
}

void RunStats::flew(int level, int percent, std::vector<std::uint8_t> track) {
    const int clamped = std::clamp(percent, 0, 100);
    Ghost& kept = ghosts_[level];
    // Unlike reach, a tie is accepted here, so the later of two equal runs replaces the track.
    if (track.empty() || clamped < kept.percent) return;
    kept = {clamped, std::move(track)};
    ++revision_;
    keepGhost(level, kept.percent, kept.track);
}

void RunStats::forgetAll() {
    records_.clear();
    stars_.clear();
    ghosts_.clear();
    ++revision_;
    keepNone();
}

}  // namespace cf
