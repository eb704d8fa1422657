// Jumps, the jump latch, the ceiling and the fall height.
#include "run_fixture.h"

namespace cf::game::test {
namespace {

float verticalSpeed(playerscript& s) { return s.rb->velocity().y; }

TEST_F(RunTest, HeldJumpJumpsOnceThenAgainShortlyAfterLanding) {
    startRun(2);
    game.step(30);  // settle on the first block
    ASSERT_TRUE(ship().isground);
    driver.pressButton("btnjump");
    game.step(2);
    EXPECT_GT(verticalSpeed(ship()), 5.0f);
    EXPECT_TRUE(ship().click);
    EXPECT_FALSE(ship().isground);
    // Held in the air: the latch may reopen, but a ship off the ground gets no kick,
    // so the climb only slows until the landing; after it the held button jumps again.
    float previous = verticalSpeed(ship());
    int frame = 0;
    for (; frame < 120; ++frame) {
        game.step();
        if (ship().isground) break;  // landed: the fall stops here
        EXPECT_LE(verticalSpeed(ship()), previous + 1e-3f) << "kicked in the air at frame " << frame;
        previous = verticalSpeed(ship());
    }
    EXPECT_NEAR(frame, 48, 4) << "a full jump lasts about 0.8 s";
    ASSERT_TRUE(ship().isground) << "never landed";
    EXPECT_TRUE(driver.runUntil([&] { return verticalSpeed(ship()) > 5.0f; }, 30)) << "no second jump";
    driver.releaseButton("btnjump");
    game.step();
    EXPECT_FALSE(ship().click);
}

TEST_F(RunTest, ReleasingTheJumpPushesDownAndCountsAsGrounded) {
    startRun(2);
    game.step(30);
    ship().jump();
    game.step(2);
    const float rising = verticalSpeed(ship());
    ship().dejump();
    EXPECT_TRUE(ship().isground);  // in the air too
    EXPECT_NEAR(verticalSpeed(ship()), rising - ship().downspeed * engine().time().deltaTime(), 1e-3f);
    EXPECT_EQ(ship().p, 0.0f);
}

TEST_F(RunTest, WaitcallReopensTheLatch) {
    startRun(2);
    game.step(30);
    ship().isgroundvalue = 1.0f;
    ship().waitcall();
    EXPECT_EQ(ship().isgroundvalue, 0.0f);
    // Every while-in-contact event with a surface schedules one.
    log.clear();
    game.step(3);
    EXPECT_GE(countLines("Stay"), 1);
}

TEST_F(RunTest, CeilingPushesDownFromExactlyTenAndTheFallEndsAtExactlyMinusTwo) {
    startRun(2);
    game.step(5);
    ship().rb->useGravity = false;
    placeShip({0.0f, 10.0f, 0.0f});
    ship().rb->setVelocity(Vec3{0.0f});
    game.step(2);
    EXPECT_LT(verticalSpeed(ship()), -1.0f) << "a body at height 10 is pushed down";

    placeShip({0.0f, 9.9f, 0.0f});
    ship().rb->setVelocity(Vec3{0.0f});
    game.step(2);
    EXPECT_NEAR(verticalSpeed(ship()), 0.0f, 1e-4) << "below 10 nothing pushes";

    // The fall is judged on the ship model, which may sit off the body's centre.
    const float modelOffset = model().transform().position().y - ship().transform().position().y;
    placeShip({0.0f, -1.99f - modelOffset, 0.0f});
    ship().rb->setVelocity(Vec3{0.0f});
    game.step(2);
    EXPECT_FALSE(logged("2(in -2position)_MENU.isTrialLevel === False"));
    placeShip({0.0f, -2.0f - modelOffset, 0.0f});
    game.step(2);
    EXPECT_TRUE(logged("2(in -2position)_MENU.isTrialLevel === False"));
    EXPECT_TRUE(ship().GAME->activeSelf());
    EXPECT_FALSE(ship().player->activeSelf());
    EXPECT_EQ(timeScale(), 0.0f);
    EXPECT_EQ(ship().endCause, RunEndCause::Fell);
}

TEST_F(RunTest, SpaceHopsDuringTheCountdownWithoutMovingForward) {
    startRun(2);
    game.step(30);
    const float z = ship().transform().position().z;
    driver.keyDown(Key::Space);
    game.step(3);
    EXPECT_GT(verticalSpeed(ship()), 5.0f);
    driver.keyUp(Key::Space);
    game.step(30);
    EXPECT_EQ(ship().transform().position().z, z);
}

}  // namespace
}  // namespace cf::game::test
