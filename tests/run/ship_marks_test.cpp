// The ship's marks on the track: a shadow on the block below, smaller the higher
// the ship, gone over a gap; a landing ring ahead while it is in the air.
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

    // Over the first gap (the first block ends 105 m down the track), high up.
    placeShip({0.0f, 3.0f, 107.5f});
    game.step(1);
    EXPECT_FALSE(shadow().activeSelf());
}

}  // namespace
}  // namespace cf::game::test
