// Prop motion: the bob goes there and back forever, the turn keeps adding its
// angle and never turns back, and a prop with neither flag stays put.
#include <gtest/gtest.h>

#include <cmath>

#include "gameplay/rotationscript.h"
#include "platform/tweens.h"
#include "props_fixture.h"

namespace cf::game::test {
namespace {

struct MotionTest : ::testing::Test, OwnScene {
    rotationscript& motion = *holder->addComponent<rotationscript>();
    // Seconds of motion after the component's first frame, which starts the tweens
    // and already advances them by its own frame.
    void runSeconds(double seconds) { game.step(static_cast<int>(std::lround(seconds * 50.0))); }
    float height() const { return holder->transform().localPosition().y; }
    Quat rotation() const { return holder->transform().localRotation(); }
};

TEST_F(MotionTest, BobRisesAndSinksAtConstantSpeedForever) {
    motion.isMove = true;
    motion.axisY = 2.0f;
    motion.speed = 1.0f;
    // Height at each half second: 1 s up, 1 s down, and again.
    const float heights[] = {1.0f, 2.0f, 1.0f, 0.0f, 1.0f, 2.0f, 1.0f, 0.0f};
    for (std::size_t i = 0; i < std::size(heights); ++i) {
        runSeconds(0.5);
        EXPECT_NEAR(height(), heights[i], 1e-3f) << "at " << 0.5 * static_cast<double>(i + 1) << " s";
        EXPECT_EQ(holder->transform().localPosition().x, 0.0f);
        EXPECT_EQ(holder->transform().localPosition().z, 0.0f);
    }
}

TEST_F(MotionTest, TurnKeepsGoingOneWayBeyond360) {
    motion.isRotate = true;
    motion.raxisY = 90.0f;
    motion.rspeed = 2.0f;
    // 45 degrees a second, checked every half second: 90 at 2 s, 180 at 4 s, 360 at 8 s.
    for (int halfSeconds = 1; halfSeconds <= 18; ++halfSeconds) {
        runSeconds(0.5);
        const float yaw = 22.5f * static_cast<float>(halfSeconds);
        EXPECT_TRUE(sameRotation(rotation(), eulerDegreesToQuat({0.0f, yaw, 0.0f})))
            << "expected " << yaw << " degrees after " << 0.5 * halfSeconds << " s";
    }
}

TEST_F(MotionTest, BothLoopsRunTogether) {
    motion.isMove = true;
    motion.axisY = 2.0f;
    motion.speed = 1.0f;
    motion.isRotate = true;
    motion.raxisY = 90.0f;
    motion.rspeed = 2.0f;
    runSeconds(2.5);  // rising again, halfway up; a quarter past the first turn
    EXPECT_NEAR(height(), 1.0f, 1e-3f);
    EXPECT_TRUE(sameRotation(rotation(), eulerDegreesToQuat({0.0f, 112.5f, 0.0f})));
    EXPECT_EQ(game.engine().tweens().activeCount(), 2u);
}

TEST_F(MotionTest, NeitherFlagLeavesThePropStill) {
    holder->transform().setLocalPosition({1.0f, 2.0f, 3.0f});
    holder->transform().setLocalEulerAngles({0.0f, 30.0f, 0.0f});
    motion.axisY = 9.0f;
    motion.speed = 1.0f;
    motion.raxisY = 90.0f;
    motion.rspeed = 1.0f;
    runSeconds(3.0);
    EXPECT_EQ(holder->transform().localPosition(), Vec3(1.0f, 2.0f, 3.0f));
    EXPECT_TRUE(sameRotation(rotation(), eulerDegreesToQuat({0.0f, 30.0f, 0.0f})));
    EXPECT_EQ(game.engine().tweens().activeCount(), 0u);
}

}  // namespace
}  // namespace cf::game::test
