// The game-over card's hint comes from what happened in the run: each row of the
// table is a real run flown by keys at places on the level's own track.
#include <functional>
#include <string>
#include <vector>

#include "content/level_data.h"
#include "gameplay/FlightJournal.h"
#include "run_fixture.h"

namespace cf::game::test {
namespace {

struct EndHintTest : RunTest {
    float z() { return ship().transform().position().z; }
    // Steps until the ship's centre has passed `at` (m along the track).
    void flyTo(float at) {
        ASSERT_TRUE(driver.runUntil([&] { return ship().endCause != RunEndCause::None || z() >= at; }, 3000))
            << "never reached z " << at;
    }
    void press() { driver.keyDown(Key::Space); }
    // Two frames down: a frame may hold no physics step, and the key is read in them.
    void tap() {
        press();
        game.step(2);
        release();
        game.step();
    }
    void release() { driver.keyUp(Key::Space); }
    // The far end (z) of the level's n-th surface, counted from 0 in track order.
    static float surfaceEnd(int level, int n) {
        const LevelData& data = builtInLevels()[static_cast<std::size_t>(level - 1)];
        int seen = 0;
        for (const TrackPiece& piece : data.pieces)
            if (piece.kind == TrackPiece::Kind::Surface && seen++ == n) return piece.center.z + 0.5f * piece.size.z;
        return 0.0f;
    }
    static float obstacleNear(int level, int n) {
        const LevelData& data = builtInLevels()[static_cast<std::size_t>(level - 1)];
        int seen = 0;
        for (const TrackPiece& piece : data.pieces)
            if (piece.kind == TrackPiece::Kind::Obstacle && seen++ == n) return piece.center.z - 0.5f * piece.size.z;
        return 0.0f;
    }
    // A full jump over the gap after surface `n`, taking off `before` m before its edge.
    void jumpGap(int level, int n, float before = 1.5f) {
        flyTo(surfaceEnd(level, n) - before);
        press();
        game.step(30);
        release();
        game.step();
    }
    std::string endUntilCard() {
        if (!driver.runUntil([&] { return ship().GAME->activeSelf(); }, 600)) return "(no game over)";
        game.step(2);
        return driver.get("gameoverhint").getComponent<Label>()->text;
    }
};

struct HintCase {
    const char* name;
    int level;
    std::function<void(EndHintTest&)> fly;
    RunEndCause cause;
    EndSituation situation;
};

// Level 2: a 4.5 m gap at 40.5, green to 75 then blue; level 3: the same gap, then
// bars 0.5 m high at 87.5 and 0.75 m at 124.75; level 4: the same gap, green to 74,
// a 6 m gap, then blue.
const HintCase kCases[] = {
    {"no jump at a gap", 2, [](EndHintTest&) {}, RunEndCause::Fell, EndSituation::NoJumpAtGap},
    {"JUMP only once off the edge", 2,
     [](EndHintTest& t) {
         t.flyTo(EndHintTest::surfaceEnd(2, 0) + 2.5f);  // the ship wholly past the edge
         t.press();
         t.game.step(3);
         t.release();  // before it meets the far block's side, where a held key would climb
     },
     RunEndCause::Fell, EndSituation::PressedInAir},
    {"a tap short of a wide gap", 4,
     [](EndHintTest& t) {
         t.jumpGap(4, 0);
         t.flyTo(EndHintTest::surfaceEnd(4, 1) - 1.5f);  // a tap's hop is some 6 m: short of the 6 m gap from here
         t.tap();
     },
     RunEndCause::WrongColour, EndSituation::LetGoEarly},  // short, into the blue block's side
    {"a full jump from too far back", 4,
     [](EndHintTest& t) {
         t.jumpGap(4, 0);
         t.jumpGap(4, 1, 8.0f);  // a full jump is some 12 m, but it leaves 8 m before the edge
     },
     RunEndCause::Fell, EndSituation::TookOffTooSoon},
    {"landing on blue in green", 4,
     [](EndHintTest& t) {
         t.jumpGap(4, 0);
         t.jumpGap(4, 1);
     },
     RunEndCause::WrongColour, EndSituation::NoSwitchLanding},
    {"rolling onto blue in green", 2, [](EndHintTest& t) { t.jumpGap(2, 0); }, RunEndCause::WrongColour,
     EndSituation::NoSwitchRolling},
    {"two switches before blue", 2,
     [](EndHintTest& t) {
         t.jumpGap(2, 0);
         t.flyTo(60.0f);
         t.driver.keyTap(Key::C);
         t.driver.keyTap(Key::C);
     },
     RunEndCause::WrongColour, EndSituation::SwitchedAway},
    {"no jump at a bar", 3, [](EndHintTest& t) { t.jumpGap(3, 0); }, RunEndCause::Obstacle, EndSituation::NoJumpAtBar},
    {"a tap at the taller bar", 3,
     [](EndHintTest& t) {
         t.jumpGap(3, 0);
         t.flyTo(EndHintTest::obstacleNear(3, 0) - 6.0f);
         t.press();
         t.game.step(30);
         t.release();
         t.flyTo(EndHintTest::obstacleNear(3, 1) - 2.0f);
         t.tap();
     },
     RunEndCause::Obstacle, EndSituation::LetGoEarlyAtBar},
    {"a full jump that comes down on the bar", 3,
     [](EndHintTest& t) {
         t.jumpGap(3, 0);
         t.flyTo(EndHintTest::obstacleNear(3, 0) - 11.0f);  // at its end of a full jump: coming down
         t.press();
         t.game.step(60);
         t.release();
     },
     RunEndCause::Obstacle, EndSituation::CameDownOnBar},
    {"a full jump that rises into the bar", 3,
     [](EndHintTest& t) {
         t.jumpGap(3, 0);
         t.flyTo(EndHintTest::obstacleNear(3, 0) - 1.1f);  // the nose a third of a metre short: still rising
         t.press();
         t.game.step(60);
         t.release();
     },
     RunEndCause::Obstacle, EndSituation::RoseIntoBar},
};

struct EndHintRow : EndHintTest, ::testing::WithParamInterface<HintCase> {};
void PrintTo(const HintCase& c, std::ostream* os) { *os << c.name; }

// Each row on a fresh game: the frames and the physics steps keep the same phase.
TEST_P(EndHintRow, TheCardSaysWhatHappened) {
    const HintCase& c = GetParam();
    startRun(c.level);
    untilLive();
    c.fly(*this);
    const std::string shown = endUntilCard();
    EXPECT_EQ(ship().endCause, c.cause);
    EXPECT_EQ(endSituation(ship().endCause, ship().journalAtEnd), c.situation);
    EXPECT_EQ(shown, endHint(c.situation, ship().journalAtEnd));
}

INSTANTIATE_TEST_SUITE_P(Rows, EndHintRow, ::testing::ValuesIn(kCases));

}  // namespace
}  // namespace cf::game::test
