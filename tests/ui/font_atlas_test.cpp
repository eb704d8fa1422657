// Text layout in a label's box: wrapping, lines and alignment, with the real font.
#include "engine/ui/font_atlas.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace cf {
namespace {

// The texture's whole mip chain comes with the bake (made on the baking thread):
// every level down to 1 x 1, each the one above halved.
TEST(FontAtlas, CarriesItsSmallerLevels) {
    FontAtlas font;
    ASSERT_TRUE(font.loaded()) << font.error();
    const std::vector<MipLevel>& levels = font.smallerLevels();
    ASSERT_FALSE(levels.empty());
    int width = font.width(), height = font.height();
    for (const MipLevel& level : levels) {
        width = std::max(1, width / 2);
        height = std::max(1, height / 2);
        EXPECT_EQ(level.width, width);
        EXPECT_EQ(level.height, height);
        EXPECT_EQ(level.pixels.size(), static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    }
    EXPECT_EQ(levels.back().width * levels.back().height, 1);
}

TEST(FontAtlas, WrapsAtTheBoxAndAlignsEachLine) {
    FontAtlas font;
    ASSERT_TRUE(font.loaded()) << font.error();
    struct Case {
        const char* text;
        float width;
        int lines;
    };
    const Case cases[] = {
        {"LEVEL 2", 1000.0f, 1},
        {"LEVEL CLEARED AGAIN", 200.0f, 3},
        {"one\ntwo", 1000.0f, 2},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", 200.0f, 3},  // too wide for the box: breaks between letters (capitals ~0.7 em)
        {"", 100.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        for (Label::Align align : {Label::Align::Left, Label::Align::Center, Label::Align::Right}) {
            const Rect box{{100.0f, 100.0f}, {100.0f + c.width, 300.0f}};
            const FontAtlas::Layout layout = font.layout(c.text, 32.0f, box, align);
            EXPECT_EQ(layout.lineCount, c.lines);
            if (layout.quads.empty()) continue;
            float left = 1e9f, right = -1e9f, low = 1e9f, high = -1e9f;
            for (const auto& q : layout.quads) {
                left = std::min(left, q.min.x), right = std::max(right, q.max.x);
                low = std::min(low, q.min.y), high = std::max(high, q.max.y);
            }
            EXPECT_GE(left, box.min.x - 3.0f);
            EXPECT_LE(right, box.max.x + 3.0f);
            const float expected[] = {box.min.x, 0.0f, box.max.x};  // left edge, balance, right edge
            const float measured[] = {left, (left - box.min.x) - (box.max.x - right), right};
            const auto a = static_cast<std::size_t>(align);
            EXPECT_NEAR(measured[a], expected[a], 4.0f);
            EXPECT_NEAR(0.5f * (low + high), box.center().y, 0.3f * font.lineHeight(32.0f));
        }
    }
}

}  // namespace
}  // namespace cf
