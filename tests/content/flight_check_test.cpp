// The design check's flight against tracks whose outcome is known from the jump
// arc alone, so the level checks built on it can be trusted.
#include "flight_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level_text.h"

namespace cf::game::test {
namespace {

using End = Flight::End;

struct Case {
    const char* what;
    std::vector<std::string> segments;
    End ideal;
    End noInput;
};

TEST(FlightCheck, EndsAsTheJumpArcSays) {
    const std::string obstacle15 = R"("obstacles": [{"at": 40, "height": 1.5}], )" + finishAt(70);
    const std::string obstacle4 = R"("obstacles": [{"at": 40, "height": 4}], )" + finishAt(70);
    const std::vector<Case> cases = {
        {"flat and green", {surface(60, "green", finishAt(50))}, End::Finished, End::Finished},
        {"an 8 m gap", {surface(40, "green"), gap(8), surface(40, "green", finishAt(30))}, End::Finished, End::Fell},
        {"a 16 m gap", {surface(40, "green"), gap(16), surface(40, "green", finishAt(30))}, End::Fell, End::Fell},
        {"a blue block after the green",
         {surface(40, "green"), surface(40, "blue", finishAt(30))},
         End::Finished,
         End::WrongColour},
        {"a gap into blue",
         {surface(40, "green"), gap(6), surface(40, "blue", finishAt(30))},
         End::Finished,
         End::Fell},
        {"an obstacle 1.5 m high", {surface(80, "green", obstacle15)}, End::Finished, End::Obstacle},
        {"an obstacle 4 m high", {surface(80, "green", obstacle4)}, End::Obstacle, End::Obstacle},
        {"a 1.5 m step up after a gap",
         {surface(40, "green"), gap(4), surface(40, "green", R"("height": 1.5, )" + finishAt(30))},
         End::Finished,
         End::Fell},  // doing nothing, the ship drops into the gap and passes under the raised block
        {"a 3.5 m step up after a gap",
         {surface(40, "green"), gap(4), surface(40, "green", R"("height": 3.5, )" + finishAt(30))},
         End::Wall,
         End::Fell},
        {"a 1 m step up without a gap",
         {surface(40, "green"), surface(40, "green", R"("height": 1, )" + finishAt(30))},
         End::Finished,
         End::Wall},
        {"a 3.5 m step up without a gap",  // a 1 m thick block: doing nothing passes under it
         {surface(40, "green"), surface(40, "green", R"("height": 3.5, )" + finishAt(30))},
         End::Wall,
         End::Fell},
        {"a step down into blue",
         {surface(40, "green"), surface(40, "blue", R"("height": -1, )" + finishAt(30))},
         End::Finished,
         End::WrongColour},
        {"a landing block too short to land on",
         {surface(40, "green"), gap(6), surface(2, "green"), gap(6), surface(40, "green", finishAt(30))},
         End::Fell,
         End::Fell},
        {"an obstacle whose landing is in a gap",
         {surface(40, "green", R"("obstacles": [{"at": 36, "height": 1}])"), gap(8),
          surface(40, "green", finishAt(30))},
         End::Fell,
         End::Obstacle},
        {"blocks of alternating colour",
         {surface(40, "green"), surface(6, "blue"), surface(6, "green"), surface(40, "blue", finishAt(30))},
         End::Finished,
         End::WrongColour},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LevelData level = levelOf(c.segments);
        const Flight ideal = fly(level, Player::Ideal);
        const Flight none = fly(level, Player::NoInput);
        EXPECT_EQ(endName(ideal.end), std::string(endName(c.ideal))) << ideal.detail << " at z " << ideal.z;
        EXPECT_EQ(endName(none.end), std::string(endName(c.noInput))) << none.detail << " at z " << none.z;
        if (none.end != End::Finished) {
            EXPECT_LT(none.z, level.finishZ);
        }
    }
}

TEST(FlightCheck, MeasuresTheSwitchWindowAndTheRunUp) {
    // Green until z 30, blue for 6 m, green again: the nose meets each block 0.4 s apart.
    const Flight switching =
        fly(levelOf({surface(40, "green"), surface(6, "blue"), surface(40, "green", finishAt(30))}), Player::Ideal);
    EXPECT_EQ(switching.end, End::Finished);
    EXPECT_EQ(switching.switches, 2);
    EXPECT_EQ(switching.jumps, 0);
    EXPECT_NEAR(switching.shortestSwitchWindow, 6.0f / 15.0f, 0.021f);

    // Blocks -10..30, 36..56, 62..102. The first jump lands 3 m into the middle block,
    // at z 39; the second takes off 9 m before the last block, at z 53: a 14 m run-up.
    const Flight jumping =
        fly(levelOf({surface(40, "green"), gap(6), surface(20, "green"), gap(6), surface(40, "green", finishAt(30))}),
            Player::Ideal);
    EXPECT_EQ(jumping.end, End::Finished);
    EXPECT_EQ(jumping.jumps, 2);
    EXPECT_EQ(jumping.switches, 0);
    EXPECT_NEAR(jumping.shortestRunUpToGap, 14.0f, 0.7f);
    // The gate's face is at z 91.5: the ship's nose, 1 m ahead of its centre, gets
    // there from the start at z 2 at 15 m/s.
    EXPECT_NEAR(jumping.seconds, (91.5f - 1.0f - 2.0f) / 15.0f, 0.03f);
}

}  // namespace
}  // namespace cf::game::test
