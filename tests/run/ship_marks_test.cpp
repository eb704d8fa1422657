// The ship's marks on the track: a shadow on the block below, smaller the higher
// the ship, gone over a gap; a landing ring ahead while it is in the air.
#include <algorithm>
#include <utility>
#include <vector>

#include "run_fixture.h"

namespace cf::game::test {
namespace {

struct ShipMarksTest : RunTest {
    GameObject& shadow() { return driver.get("ship shadow"); }
    GameObject& ring() { return driver.get("landing ring"); }
};

TEST_F(ShipMarksTest, ShadowShrinksWithHeightTheRingShowsTheLandingAndAGapHasNeither) {
    startRun(2);
    untilLive();
    game.step(5);
    ASSERT_TRUE(shadow().activeSelf());
    EXPECT_FALSE(ring().activeSelf()) << "on the ground";
    const float ground = shadow().transform().localScale().x;
    EXPECT_NEAR(shadow().transform().position().y, 0.03f, 1e-3f) << "just above the block top";

    driver.pressButton("btnjump");
    game.step(15);
    driver.releaseButton("btnjump");  // the release pushes it down: a new course
    game.step(2);
    ASSERT_GT(ship().transform().position().y, 1.0f);
    EXPECT_LT(shadow().transform().localScale().x, ground);
    ASSERT_TRUE(ring().activeSelf());
    const float landingZ = ring().transform().position().z;
    EXPECT_GT(landingZ, ship().transform().position().z + 1.0f);
    ASSERT_TRUE(driver.runUntil([&] { return ship().transform().position().y < 0.6f; }, 120));
    EXPECT_NEAR(ship().transform().position().z, landingZ, 1.5f) << "it came down where the ring was";

    // High over the middle of the level's first gap.
    std::vector<std::pair<float, float>> spans;  // z from, to
    for (GameObject* s : tagged("surface")) {
        const float z = s->transform().position().z, h = 0.5f * s->transform().lossyScale().z;
        spans.emplace_back(z - h, z + h);
    }
    std::sort(spans.begin(), spans.end());
    float gap = 0.0f;
    for (std::size_t i = 1; i < spans.size() && gap == 0.0f; ++i)
        if (spans[i].first > spans[i - 1].second + 1.0f) gap = 0.5f * (spans[i].first + spans[i - 1].second);
    ASSERT_NE(gap, 0.0f) << "level 2 has a gap";
    placeShip({0.0f, 3.0f, gap});
    game.step(1);
    EXPECT_FALSE(shadow().activeSelf());
}

}  // namespace
}  // namespace cf::game::test
