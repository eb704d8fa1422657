#pragma once
// The pairs of collision objects that touched in the previous physics step, and the
// enter / stay / exit events that this step's touching pairs give against them.
// Pure bookkeeping, no Bullet: an id is the creation serial of a collision object,
// so ordering pairs by their ids orders them by creation, which makes the order of
// the events the same from run to run.
#include <cstdint>
#include <vector>

#include "platform/math.h"

namespace cf {

enum class ContactPhase { Enter, Stay, Exit };

// One touching contact of this step. A pair may be reported several times (a
// compound body gives one report per child box); the deepest report wins.
struct PairTouch {
    std::uint64_t first;  // the two ids in any order
    std::uint64_t second;
    Vec3 point;      // world
    Vec3 normal;     // world, pointing from `second`'s object to `first`'s
    float distance;  // signed separation in metres, negative when penetrating
};

// `first` < `second`; `normal` points from `second` to `first`. An exit carries the
// point and normal of the pair's last touching step.
struct PairEvent {
    ContactPhase phase;
    std::uint64_t first;
    std::uint64_t second;
    Vec3 point;
    Vec3 normal;
};

class ContactTracker {
public:
    // Replaces the touching set with `touching` (reordered in place) and writes the
    // events, ordered by (first, second), to `events` (cleared first).
    void update(std::vector<PairTouch>& touching, std::vector<PairEvent>& events);
    // The collision object `id` left the world: its pairs end without an exit.
    void forget(std::uint64_t id);
    std::size_t pairCount() const { return pairs_.size(); }

private:
    struct Pair {
        std::uint64_t first;
        std::uint64_t second;
        Vec3 point;
        Vec3 normal;
    };
    std::vector<Pair> pairs_;  // the previous step's touching pairs, ordered by (first, second)
    std::vector<Pair> next_;   // scratch for update, kept to reuse its memory
};

}  // namespace cf
