/*
 * Draws integers from a half-open range; an empty one returns its minimum without a draw.
 */
#include "platform/random.h"

namespace cf {

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<int> pick(minInclusive, maxExclusive - 1);
    return pick(engine_);
}

}  // namespace cf
