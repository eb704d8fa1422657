// Anchored rectangles and the canvas scale.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/game_object.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace cf {
namespace {

// The scale is the smaller of width / 1280 and height / 720. At 800 x 600 these are 0.625 and
// 0.833, so 0.625 is used and the canvas becomes 1280 x 960 units; the larger one would push the
// reference width out of the window.
TEST(Canvas, ScaleFitsTheWholeReferenceSizeInTheWindow) {
    struct Row {
        Vec2 screen;
        float scale;
    };
    // clang-format off
    const Row rows[] = {
        {{1280, 720}, 1.0f},
        {{1920, 1080}, 1.5f},
        {{800, 600}, 0.625f},      // 4:3: the width decides, the canvas is 1280 x 960
        {{2560, 720}, 1.0f},       // twice as wide: the height decides
        {{780, 1688}, 0.609375f},  // a phone held upright: 1280 units wide, 2770 tall
    };
    // clang-format on
    Canvas canvas;  // reference 1280 x 720
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.screen.x << "x" << row.screen.y);
        EXPECT_NEAR(canvas.scaleFactor(row.screen), row.scale, 1e-5f);
        // Units times scale must give back the window on both axes, although only one of them
        // decided the scale. The tolerance is wider than for the scale because these are hundreds
        // or thousands of pixels.
        const Vec2 units = canvas.sizeInUnits(row.screen);
        EXPECT_NEAR(units.x * row.scale, row.screen.x, 1e-2f);
        EXPECT_NEAR(units.y * row.scale, row.screen.y, 1e-2f);
    }
}

// The values given to one RectTransform. Left as they are, they make a 100-unit square in the
// middle of the parent: 590 to 690 by 310 to 410 on a 1280 x 720 canvas.
struct Layout {
    // Both anchors are fractions of the parent's rectangle, from 0 at the left or bottom to 1 at
    // the right or top.
    Vec2 anchorMin{0.5f};
    Vec2 anchorMax{0.5f};
    // A fraction of the rectangle's own size: the point that anchoredPosition places, and that
    // stays put when the size changes.
    Vec2 pivot{0.5f};
    // Offset in canvas units from the anchor point, which lies between the two anchors at the
    // pivot's fraction.
    Vec2 anchoredPosition{0.0f};
    // Added to the span between the anchors, so it is the whole size only when they coincide. For
    // the bottom bar the width is 1280 - 100 = 1180; its pivot lies at 0.25 * 1280 + 30 = 350, so
    // the left edge is 350 - 0.25 * 1180 = 55 and the right edge 1235.
    Vec2 sizeDelta{100.0f};
};

struct RectCase {
    const char* name;
    Vec2 screen;
    std::vector<Layout> chain;  // outermost first; the last is the rectangle checked
    // Lower-left and upper-right corners in canvas units, not window pixels, measured from the
    // canvas's lower-left corner even for nested rectangles.
    Rect expected;
    bool plainObjectBetween = false;  // an object without a RectTransform under the canvas
};

// clang-format off
const std::vector<RectCase> kRectCases = {
    {"centred defaults", {1280, 720}, {Layout{}}, {{590, 310}, {690, 410}}},
    {"bottom-left corner", {1280, 720}, {{{0, 0}, {0, 0}, {0, 0}, {10, 20}, {200, 50}}}, {{10, 20}, {210, 70}}},
    {"top-right corner, pivot top-right", {1280, 720}, {{{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 40}}},
     {{1170, 670}, {1270, 710}}},
    {"stretched over the canvas", {1280, 720}, {{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}}, {{0, 0}, {1280, 720}}},
    {"stretched with margins", {1280, 720}, {{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}}},
     {{20, 10}, {1260, 710}}},
    {"bottom bar stretched in x, off-centre pivot", {1280, 720}, {{{0, 0}, {1, 0}, {0.25f, 0}, {30, 5}, {-100, 80}}},
     {{55, 5}, {1235, 85}}},
    {"carousel page one step to the right", {1280, 720},
     {{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {1200, 0}, {1000, 600}}}, {{1340, 60}, {2340, 660}}},
    {"nested: stretched child of a placed panel", {1280, 720},
     {{{0, 0}, {0, 0}, {0, 0}, {100, 50}, {400, 300}}, {{0.5f, 0}, {1, 1}, {0, 0}, {5, 5}, {-20, -20}}},
     {{305, 55}, {485, 335}}},
    {"nested three deep, centred pivots", {1280, 720},
     {{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-80, -80}},
      {{0, 1}, {0, 1}, {0, 1}, {10, -10}, {300, 200}},
      {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -20}, {50, 50}}},
     {{175, 525}, {225, 575}}},
    {"a plain object in between passes the canvas on", {1280, 720}, {{{1, 0}, {1, 0}, {1, 0}, {0, 0}, {64, 32}}},
     {{1216, 0}, {1280, 32}}, true},
    {"stretched on 800x600: the canvas is 1280 x 960 units", {800, 600},
     {{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}}, {{0, 0}, {1280, 960}}},
    {"top-right on 800x600", {800, 600}, {{{1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 100}}},
     {{1180, 860}, {1280, 960}}},
    {"top-right on a phone held upright (780x1688): 1280 x 2770 units", {780, 1688},
     {{{1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 100}}}, {{1180, 2670.05f}, {1280, 2770.05f}}},
    {"1920x1080 keeps the reference units", {1920, 1080}, {{{1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 100}}},
     {{1180, 620}, {1280, 720}}},
};
// clang-format on

TEST(RectTransform, AnchorsPivotsAndSizesResolveToCanvasRects) {
    for (const RectCase& test : kRectCases) {
        SCOPED_TRACE(test.name);
        Runtime runtime;
        Scene scene(runtime, "layout", 0);
        GameObject& canvasObject = scene.createObject("Canvas");
        canvasObject.addComponent<Canvas>();
        // The canvas's own rectangle is the whole canvas whatever its anchors say.
        auto canvasRect = canvasObject.addComponent<RectTransform>();
        canvasRect->anchorMin = Vec2{0.3f};
        canvasRect->sizeDelta = Vec2{7.0f};
        GameObject* parent = &canvasObject;
        // The first widget then hangs under an object with no rectangle, and its anchors must
        // resolve against the canvas above it.
        if (test.plainObjectBetween) parent = &scene.createObject("group", parent);
        RectTransform* last = nullptr;
        // Each new object becomes the parent of the next, so the list turns into one nested branch
        // and last ends on the innermost rectangle. A case needs at least one layout, or last
        // stays null and is dereferenced below.
        for (const Layout& layout : test.chain) {
            GameObject& object = scene.createObject("widget", parent);
            auto rect = object.addComponent<RectTransform>();
            rect->anchorMin = layout.anchorMin;
            rect->anchorMax = layout.anchorMax;
            rect->pivot = layout.pivot;
            rect->anchoredPosition = layout.anchoredPosition;
            rect->sizeDelta = layout.sizeDelta;
            last = rect.get();
            parent = &object;
        }
        ASSERT_EQ(last->canvas(), canvasObject.getComponent<Canvas>());
        const Rect got = last->rectInCanvas(test.screen);
        // The tolerance also covers rounding in the table: 1688 / 0.609375 is 2770.051, written
        // there as 2770.05.
        EXPECT_NEAR(got.min.x, test.expected.min.x, 0.02f);
        EXPECT_NEAR(got.min.y, test.expected.min.y, 0.02f);
        EXPECT_NEAR(got.max.x, test.expected.max.x, 0.02f);
        EXPECT_NEAR(got.max.y, test.expected.max.y, 0.02f);
    }
}

}  // namespace
}  // namespace cf
