// World and local poses through parents, local-frame moves, Euler angles.
#include "core_fixture.h"

namespace cf::test {
namespace {

// Compares each axis on its own with a small tolerance, since rotations through quaternions leave
// rounding errors. The text names the failing check.
void expectNear(Vec3 actual, Vec3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4) << what;
}

TEST_F(CoreTest, ChildPoseFollowsAMovedTurnedScaledParent) {
    GameObject* parent = nullptr;
    GameObject* child = nullptr;
    start("A", 0, [&](Scene& s) {
        parent = &s.createObject("parent");
        child = &s.createObject("child", parent);
    });
    parent->transform().setPosition({10, 0, 0});
    parent->transform().setLocalEulerAngles({0, 90, 0});  // turns +z (forward) onto +x (right)
    parent->transform().setLocalScale(Vec3{2.0f});
    child->transform().setLocalPosition({0, 1, 1});
    // Scale comes first, then rotation, then the offset: (0,1,1) doubles to (0,2,2), the quarter
    // turn makes it (2,2,0), and adding (10,0,0) gives (12,2,0).
    expectNear(child->transform().position(), {12, 2, 0}, "child world position");
    expectNear(child->transform().forward(), {1, 0, 0}, "child forward");

    child->transform().setPosition({10, 0, -4});  // world -> local through the parent
    // The way back: the offset from the parent is (0,0,-4), undoing the turn makes it (4,0,0), and
    // halving for the scale gives (2,0,0).
    expectNear(child->transform().localPosition(), {2, 0, 0}, "child local position");

    // With no world rotation, the local one must cancel the parent's 90 degree yaw, hence -90.
    child->transform().setRotation(eulerDegreesToQuat({0, 0, 0}));
    EXPECT_TRUE(sameRotation(child->transform().localRotation(), eulerDegreesToQuat({0, -90, 0})));
}

TEST_F(CoreTest, TranslateLocalMovesAlongTheObjectsOwnAxes) {
    GameObject* ship = nullptr;
    start("A", 0, [&](Scene& s) { ship = &s.createObject("ship"); });
    ship->transform().setLocalEulerAngles({0, -90, 0});
    ship->transform().translateLocal(kForward * 3.0f);
    // A yaw of -90 turns forward onto -x, so three units forward end at x = -3.
    expectNear(ship->transform().position(), {-3, 0, 0}, "after a forward move while facing -x");
}

TEST(Euler, ConvertsBothWaysInTheGamesAxisOrder) {
    const std::vector<Vec3> angles = {{0, 0, 0}, {30, 0, 0}, {0, 45, 0}, {0, 0, 60}, {10, 20, 30}, {350, 270, 5}};
    for (const Vec3& a : angles) {
        const Quat q = eulerDegreesToQuat(a);
        // Compares the rotations and not the angles, because different triples can describe the
        // same turn: 350 and -10 degrees, for example.
        EXPECT_TRUE(sameRotation(eulerDegreesToQuat(quatToEulerDegrees(q)), q)) << a.x << "," << a.y << "," << a.z;
    }
    // Yaw applies last: pitch down 90 then yaw 90 points forward at -y.
    expectNear(eulerDegreesToQuat({90, 90, 0}) * kForward, {0, -1, 0}, "pitch then yaw");
    // 400 degrees comes back as 40, as full turns are lost in the quaternion.
    expectNear(quatToEulerDegrees(eulerDegreesToQuat({0, 400, 0})), {0, 40, 0}, "wrapped");
}

}  // namespace
}  // namespace cf::test
