// 2 x 2 box filter, rounded to nearest.
#include "engine/ui/mip_chain.h"

#include <algorithm>
#include <cstddef>

namespace cf {

namespace {

// Expects both sizes to be at least 1 and `above` to hold width * height bytes; mipChain checks
// this before its first call.
MipLevel halve(const std::uint8_t* above, int width, int height) {
    MipLevel level;
    level.width = std::max(width / 2, 1);
    level.height = std::max(height / 2, 1);
    level.pixels.resize(static_cast<std::size_t>(level.width) * static_cast<std::size_t>(level.height));
    // The clamp only acts on a side of 1 pixel: a width of 5 gives 2 columns that read 0 to 3,
    // while a width of 1 would otherwise read column 1.
    const auto at = [&](int x, int y) {
        return static_cast<unsigned>(
            above[static_cast<std::size_t>(std::min(y, height - 1)) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(std::min(x, width - 1))]);
    };
    for (int y = 0; y < level.height; ++y)
        for (int x = 0; x < level.width; ++x) {
            const unsigned sum =
                at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1) + at(2 * x + 1, 2 * y + 1);
            // Adding 2 first makes halves round up: a sum of 2 gives 1, a sum of 1 gives 0.
            level.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(level.width) +
                         static_cast<std::size_t>(x)] = static_cast<std::uint8_t>((sum + 2) / 4);
        }
    return level;
}

}  // namespace

std::vector<MipLevel> mipChain(const std::vector<std::uint8_t>& pixels, int width, int height) {
    std::vector<MipLevel> levels;
    if (width <= 0 || height <= 0 || pixels.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return levels;
    const std::uint8_t* above = pixels.data();
    // 5 x 3 yields 2 x 1, then 1 x 1; a 1 x 1 image yields no levels.
    while (width > 1 || height > 1) {
        levels.push_back(halve(above, width, height));
        // Taken again each round, after push_back, so it points into the level just stored.
        above = levels.back().pixels.data();
        width = levels.back().width;
        height = levels.back().height;
    }
    return levels;
}

}  // namespace cf
