/*
 * Turns one step's touch reports into enter, stay and exit events by comparing them with the pairs
 * kept from the step before. update puts the reports in one order, keeps one per pair, merges them
 * with the stored pairs and then stores the new set for the next call. forget edits that same
 * stored set between updates.
 */
#include "engine/physics/contact_tracker.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace cf {

namespace {

bool pairLess(std::uint64_t a1, std::uint64_t a2, std::uint64_t b1, std::uint64_t b2) {
    return std::tie(a1, a2) < std::tie(b1, b2);
}

}  // namespace

void ContactTracker::update(std::vector<PairTouch>& touching, std::vector<PairEvent>& events) {
    events.clear();
    for (PairTouch& t : touching) {
        if (t.first > t.second) {
            // The normal is relative to the id order, so swapping the ids must also negate it.
            std::swap(t.first, t.second);
            t.normal = -t.normal;
        }
    }
    // Deepest first within a pair, so the first report of each pair is the one kept.
    std::sort(touching.begin(), touching.end(), [](const PairTouch& a, const PairTouch& b) {
        if (a.first != b.first) return a.first < b.first;
        if (a.second != b.second) return a.second < b.second;
        return a.distance < b.distance;
    });

    next_.clear();
    for (const PairTouch& t : touching) {
        if (!next_.empty() && next_.back().first == t.first && next_.back().second == t.second) continue;
        next_.push_back({t.first, t.second, t.point, t.normal});
    }

    // Both lists are ordered, so one merge pass yields the events in pair order.
    std::size_t old = 0;
    std::size_t now = 0;
    while (old < pairs_.size() || now < next_.size()) {
        // Testing for the end of next_ first keeps next_[now] in range. Stored (1,2), (3,4)
        // against new (1,2), (2,5) gives Stay (1,2), Enter (2,5), Exit (3,4).
        if (now == next_.size() || (old < pairs_.size() && pairLess(pairs_[old].first, pairs_[old].second,
                                                                    next_[now].first, next_[now].second))) {
            const Pair& p = pairs_[old++];
            events.push_back({ContactPhase::Exit, p.first, p.second, p.point, p.normal});
        } else if (old == pairs_.size() ||
                   pairLess(next_[now].first, next_[now].second, pairs_[old].first, pairs_[old].second)) {
            const Pair& p = next_[now++];
            events.push_back({ContactPhase::Enter, p.first, p.second, p.point, p.normal});
        } else {
            const Pair& p = next_[now++];
            ++old;
            events.push_back({ContactPhase::Stay, p.first, p.second, p.point, p.normal});
        }
    }
    std::swap(pairs_, next_);
}

void ContactTracker::forget(std::uint64_t id) {
    // Erasing keeps the remaining pairs in order, which the merge in update relies on.
    std::erase_if(pairs_, [id](const Pair& p) { return p.first == id || p.second == id; });
}

}  // namespace cf
