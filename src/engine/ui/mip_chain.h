#pragma once
// The smaller levels of a one-channel texture, made on the CPU: each level is the
// one above halved (rounded down, at least 1 pixel) by averaging 2 x 2 blocks. An
// odd last row or column of the level above falls out of the halving; a level 1
// pixel wide (or high) uses its one column (or row) twice. Uploaded level by
// level, this replaces glGenerateMipmap, which on Mesa's llvmpipe builds and
// compiles shaders of its own at its first call, in the middle of the start-up.
#include <cstdint>
#include <vector>

namespace cf {

struct MipLevel {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;  // rows top to bottom as given, no padding
};

// Levels 1 .. the 1 x 1 level of a `width` x `height` image (level 0 not included).
std::vector<MipLevel> mipChain(const std::vector<std::uint8_t>& pixels, int width, int height);

}  // namespace cf
