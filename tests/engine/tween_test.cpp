// Tweens: loops, full-angle rotation, anchored UI positions, easing.
#include "core_fixture.h"
#include "platform/tweens.h"
#include "platform/ui.h"

namespace cf::test {
namespace {

// Loads a scene with one bare object before each test, so object is set by the time a test body
// starts.
struct TweenTest : CoreTest {
    GameObject* object = nullptr;
    void SetUp() override {
        start("A", 0, [&](Scene& s) { object = &s.createObject("prop"); });
    }
    // Runs 50 frames per second of test time. Adding 0.5 rounds to the nearest frame, as the cast
    // alone would drop one whenever the product falls just below a whole number.
    void seconds(double s) { frames(static_cast<int>(s * 50 + 0.5), 0.02); }
};

TEST_F(TweenTest, YoyoMoveGoesThereAndBackForever) {
    auto h = engine.tweens().moveLocalTo(*object, {0, 2, 0}, 1.0f);
    engine.tweens().setLoops(h, -1, LoopType::Yoyo);
    engine.tweens().setEase(h, Ease::Linear);
    // The first number is the time since the previous check, not since the start. A full trip
    // there and back takes 2 s, so the height is 0.4 at 2.2 s and again 4 s later.
    const std::vector<std::pair<double, float>> heightAt = {{0.5, 1.0f}, {0.5, 2.0f}, {0.5, 1.0f},
                                                            {0.5, 0.0f}, {0.2, 0.4f}, {4.0, 0.4f}};
    double t = 0;
    for (auto [dt, y] : heightAt) {
        seconds(dt);
        t += dt;
        EXPECT_NEAR(object->transform().localPosition().y, y, 1e-3) << "at " << t << " s";
    }
    EXPECT_TRUE(engine.tweens().isActive(h));
}

TEST_F(TweenTest, IncrementalRotationKeepsTurningBeyond360) {
    auto h = engine.tweens().rotateLocalTo(*object, {0, 90, 0}, 2.0f);
    engine.tweens().setLoops(h, -1, LoopType::Incremental);
    engine.tweens().setEase(h, Ease::Linear);
    // 90 degrees in 2 s is 45 degrees per second, and each loop starts where the last one ended: 7
    // s gives 315 and 8.5 s gives 382.5.
    const std::vector<std::pair<double, float>> yawAt = {{1.0, 45},  {1.0, 90},  {1.0, 135},  {1.0, 180},
                                                         {3.0, 315}, {1.0, 360}, {0.5, 382.5}};
    for (auto [dt, yaw] : yawAt) {
        seconds(dt);
        EXPECT_TRUE(sameRotation(object->transform().localRotation(), eulerDegreesToQuat({0, yaw, 0})))
            << "expected " << yaw << " degrees";
    }
}

TEST_F(TweenTest, FiniteTweenEndsOnTargetAndItsHandleGoesStale) {
    object->transform().setPosition({0, 1, 5});
    auto h = engine.tweens().moveTo(*object, {-100, 1, 5}, 1.0f);  // default easing
    seconds(0.5);
    const float halfway = object->transform().position().x;
    EXPECT_LT(halfway, -50.0f);  // the default ease is fast first, slow at the end
    seconds(0.6);
    // After 1.1 s the tween is over, and its end must be the exact target with no rounding error
    // left.
    EXPECT_EQ(object->transform().position(), Vec3(-100, 1, 5));
    EXPECT_FALSE(engine.tweens().isActive(h));
    auto next = engine.tweens().moveTo(*object, {0, 1, 5}, 1.0f);
    engine.tweens().kill(h);  // stale: must not touch the new tween in the reused slot
    EXPECT_TRUE(engine.tweens().isActive(next));
}

TEST_F(TweenTest, AnchoredPositionTweenMovesAPageAndStopsWithTime) {
    auto& page = *object->addComponent<RectTransform>();
    page.anchoredPosition = {1200, 0};
    auto h = engine.tweens().moveAnchoredTo(page, {0, 0}, 0.25f);
    engine.tweens().setEase(h, Ease::Linear);
    seconds(0.1);
    // 0.1 s of 0.25 s is 40 percent of the way, so 60 percent of 1200 remains.
    EXPECT_NEAR(page.anchoredPosition.x, 720.0f, 1e-2);
    engine.time().setTimeScale(0.0f);
    seconds(1.0);
    EXPECT_NEAR(page.anchoredPosition.x, 720.0f, 1e-2);
    engine.time().setTimeScale(1.0f);
    // Another 0.2 s brings the tween to 0.3 s of game time, past its end.
    seconds(0.2);
    EXPECT_EQ(page.anchoredPosition, Vec2(0, 0));
}

TEST_F(TweenTest, TweenEndsWithItsObject) {
    auto h = engine.tweens().moveLocalTo(*object, {0, 2, 0}, 1.0f);
    destroyObject(*object);
    // Far less than the tween's 1 s, so it can only have ended because its object was destroyed.
    seconds(0.1);
    EXPECT_FALSE(engine.tweens().isActive(h));
}

}  // namespace
}  // namespace cf::test
