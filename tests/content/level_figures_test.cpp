// A level's pacing figures from its track: the first decision after going live and
// the longest stretch without one, finish included.
#include <gtest/gtest.h>

#include "content/level_figures.h"
#include "level_text.h"

namespace cf::game {
namespace {

using test::finishAt;
using test::gap;
using test::levelOf;
using test::surface;

constexpr float kSpeed = 15.0f, kStartZ = 2.0f, kNose = 1.0f;  // the nose starts at z 3

TEST(LevelFigures, PacingCountsFromTheNoseAtGoingLiveToEachDecisionAndTheFinish) {
    struct Case {
        const char* name;
        LevelData level;
        float firstAction, longestIdle;  // s
    };
    const Case cases[] = {
        // Gap edge at z 48: 3 s; then the blue block at z 53 (an in-air switch); the
        // obstacle's near face at z 80.5 ("at" 28 of the block from 53); the gate at 142.5.
        {"gap, switch, obstacle, finish",
         levelOf({surface(58, "green"), gap(5),
                  surface(100, "blue", R"("obstacles": [{"at": 28, "height": 1}], )" + finishAt(90))}),
         3.0f, (142.5f - 80.5f) / kSpeed},
        // A ground switch at z 33 (2 s) and nothing after it: the run to the gate at 180.5 is idle.
        {"one switch on the ground", levelOf({surface(43, "green"), surface(160, "blue", finishAt(148))}), 2.0f,
         (180.5f - 33.0f) / kSpeed},
        // Nothing to do at all: the whole flight is the first action's wait and the idle.
        {"nothing to do", levelOf({surface(100, "green", finishAt(81))}), 4.5f, 4.5f},
        // A step down joins on without a gap: no decision; the gap after it is one.
        {"a step down is no decision",
         levelOf({surface(40, "green"), surface(40, "green", R"("height": -0.5)"), gap(5),
                  surface(50, "green", finishAt(20))}),
         (70.0f - 3.0f) / kSpeed, (70.0f - 3.0f) / kSpeed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LevelFigures figures = levelFigures(c.level, kSpeed, kStartZ, kNose);
        EXPECT_NEAR(figures.firstAction, c.firstAction, 1e-4f);
        EXPECT_NEAR(figures.longestIdle, c.longestIdle, 1e-4f);
    }
}

}  // namespace
}  // namespace cf::game
