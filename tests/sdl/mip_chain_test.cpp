// The font atlas's smaller levels: sizes down to 1 x 1, 2 x 2 averages rounded to
// nearest, odd sizes and one-pixel edges.
#include <gtest/gtest.h>

#include "engine/ui/mip_chain.h"

namespace cf::test {
namespace {

TEST(MipChainTest, SizesHalveDownToOnePixel) {
    const std::vector<MipLevel> levels = mipChain(std::vector<std::uint8_t>(5 * 12, 7), 5, 12);
    const std::vector<std::pair<int, int>> expected{{2, 6}, {1, 3}, {1, 1}};
    ASSERT_EQ(levels.size(), expected.size());
    for (std::size_t i = 0; i < levels.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(levels[i].width, expected[i].first);
        EXPECT_EQ(levels[i].height, expected[i].second);
        EXPECT_EQ(levels[i].pixels,
                  std::vector<std::uint8_t>(static_cast<std::size_t>(levels[i].width * levels[i].height), 7))
            << "a flat image stays flat";
    }
}

TEST(MipChainTest, EachPixelAveragesItsBlockRoundedToNearest) {
    // 4 x 2: blocks {0, 1, 255, 255} and {10, 20, 30, 41}.
    const std::vector<std::uint8_t> image{0, 1, 10, 20, 255, 255, 30, 41};
    const std::vector<MipLevel> levels = mipChain(image, 4, 2);
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0].pixels, (std::vector<std::uint8_t>{128, 25}));  // 511 / 4 = 127.75, 101 / 4 = 25.25
    EXPECT_EQ(levels[1].pixels, (std::vector<std::uint8_t>{77}));       // (128 + 25 + 128 + 25) / 4 = 76.5
}

TEST(MipChainTest, OddSizesHalveFromTheirFirstBlocksAndOnePixelEdgesRepeat) {
    // 3 x 2 halves to 1 x 1 from the left block; the third column is not read.
    // 1 x 3 halves to 1 x 1 from rows 0 and 1, the one column taken twice.
    EXPECT_EQ(mipChain({0, 0, 200, 100, 100, 200}, 3, 2).at(0).pixels, (std::vector<std::uint8_t>{50}));
    EXPECT_EQ(mipChain({40, 80, 255}, 1, 3).at(0).pixels, (std::vector<std::uint8_t>{60}));
}

TEST(MipChainTest, NoLevelsForAOnePixelOrAShortImage) {
    EXPECT_TRUE(mipChain({9}, 1, 1).empty());
    EXPECT_TRUE(mipChain({1, 2, 3}, 2, 2).empty());
    EXPECT_TRUE(mipChain({}, 0, 0).empty());
}

}  // namespace
}  // namespace cf::test
