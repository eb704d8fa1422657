#pragma once
// Injected randomness: integers in a half-open range from a seedable generator.
#include <cstdint>
#include <random>

namespace cf {

class Random {
public:
    explicit Random(std::uint64_t seed = 5489u) : engine_(seed) {}
    void reseed(std::uint64_t seed) { engine_.seed(seed); }
    // A uniform integer with minInclusive <= n < maxExclusive; minInclusive when the range is empty.
    int range(int minInclusive, int maxExclusive);

private:
    std::mt19937_64 engine_;
};

}  // namespace cf
