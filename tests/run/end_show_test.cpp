// How each end of a run is shown: the cause on the game-over card, the fall's
// drop before its panel, the crash's shake, the clear's points and stars. The
// rules' own timing and time scale are the outcome tests'; here only the show.
#include <cmath>

#include "gameplay/RunEndShow.h"
#include "gameplay/RunHud.h"
#include "run_fixture.h"
#include "scenes/gameplay_tuning.h"

namespace cf::game::test {
namespace {

struct EndShowTest : RunTest {
    GameObject& piece(const char* tag) {
        const std::vector<GameObject*> all = tagged(tag);
        // Throws rather than asserts because GoogleTest's fatal assertions work only in functions
        // that return void, and this one must return a reference.
        if (all.empty()) throw std::runtime_error(std::string("no ") + tag + " piece");
        return *all.front();
    }
    // Puts the live ship on the ground 2 m short of `target`, flying into it.
    void runInto(GameObject& target) {
        const Vec3 at = target.transform().position();
        // The scale is taken as the piece's full size, with its position at the centre. A piece
        // 0.5 high centred at y 0.25 has its bottom at 0, so the ship is put at 0.27; with depth 1
        // and centre z 100 it starts at z 97.5.
        const float bottom = at.y - 0.5f * target.transform().lossyScale().y;
        placeShip({at.x, bottom + 0.27f, at.z - 0.5f * target.transform().lossyScale().z - 2.0f});
    }
    std::string text(const char* label) { return driver.get(label).getComponent<Label>()->text; }
    // Height of the game-over panel relative to its resting place: 0 is in place, negative is
    // below.
    float panelOffset() { return ship().GAME->getComponent<RectTransform>()->anchoredPosition.y; }
};

// One way to end a run, with the title and cause expected for it. `end` is a plain function
// pointer, so the lambdas in the rows cannot capture anything and reach the game through the
// fixture passed to them.
struct CauseCase {
    const char* name;
    int level;
    void (*end)(EndShowTest&);
    const char* says;
    RunEndCause cause;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in place of its raw
// bytes, so it must stay in the same namespace as CauseCase.
void PrintTo(const CauseCase& c, std::ostream* os) { *os << c.name; }

struct EndCauseTest : EndShowTest, ::testing::WithParamInterface<CauseCase> {};

TEST_P(EndCauseTest, GameOverCardNamesTheCause) {
    const CauseCase& c = GetParam();
    startRun(c.level);
    untilLive();
    c.end(*this);
    ASSERT_TRUE(driver.runUntil([&] { return ship().GAME->activeSelf(); }, 200));
    game.step(90);  // past a fall's drop and slide
    EXPECT_EQ(ship().endCause, c.cause);
    EXPECT_EQ(text("gameovercause"), c.says);
    EXPECT_FALSE(text("gameoverhint").empty());
    EXPECT_TRUE(driver.get("endbarend").activeInHierarchy()) << "the end is marked on the card's bar";
    EXPECT_FLOAT_EQ(panelOffset(), 0.0f) << "the panel in place";
}

// The last argument turns each row's name into part of the test's name, so names must be unique
// and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Causes, EndCauseTest,
                         ::testing::Values(CauseCase{"wrong_colour", 2,
                                                     [](EndShowTest& t) {
                                                         // Switches colour first, then lifts the ship 0.6 m
                                                         // above where it was, so it comes down on the track
                                                         // in the changed colour.
                                                         t.driver.click("btncolor");
                                                         t.placeShip(t.ship().transform().position() +
                                                                     Vec3(0.0f, 0.6f, 0.0f));
                                                     },
                                                     "WRONG COLOUR", RunEndCause::WrongColour},
                                           CauseCase{"obstacle", 3,
                                                     [](EndShowTest& t) { t.runInto(t.piece("destroysip")); },
                                                     "HIT AN OBSTACLE", RunEndCause::Obstacle},
                                           CauseCase{"fell", 2,
                                                     [](EndShowTest& t) {
                                                         // Keeps the ship's z but puts it 1.5 m below height
                                                         // 0, so the run ends as a fall without flying to a
                                                         // gap.
                                                         t.placeShip({0.0f, -1.5f, t.ship().transform().position().z});
                                                     },
                                                     "FELL", RunEndCause::Fell}),
                         [](const auto& info) { return std::string(info.param.name); });

// The run stops time and opens the panel at once, as ever; the panel is kept
// below the screen while a copy of the ship drops, then rises into place.
TEST_F(EndShowTest, AFallShowsTheShipDroppingBeforeThePanel) {
    startRun(2);
    untilLive();
    placeShip({0.0f, -1.5f, ship().transform().position().z});
    ASSERT_TRUE(driver.runUntil([&] { return ship().GAME->activeSelf(); }, 60));
    EXPECT_EQ(timeScale(), 0.0f);
    GameObject& falling = driver.get("falling ship");
    ASSERT_TRUE(falling.activeSelf());
    EXPECT_LT(panelOffset(), -500.0f);
    // The drop is measured on the copy, from the moment the panel opens, and the camera's rise
    // below from the same moment.
    const float startY = falling.transform().position().y;
    Transform& camera = driver.get("Main Camera").transform();
    const float cameraFrom = camera.position().y;
    // Half a second of frames with the time scale at 0: whatever moves here cannot be driven by
    // scaled time.
    game.step(30);
    EXPECT_LT(falling.transform().position().y, startY - 1.0f) << "dropping in real time";
    EXPECT_GT(camera.position().y, cameraFrom + 2.0f) << "the camera rises to keep the drop in view";
    EXPECT_LT(panelOffset(), -500.0f) << "the panel still below";
    EXPECT_EQ(timeScale(), 0.0f);
    // Runs the whole drop and slide again on top of the 30 frames already stepped, so the end is
    // surely past. Rounding up keeps a part frame: 0.99 s would be 59.4 frames and gives 60.
    game.step(static_cast<int>(std::ceil((RunEndShow::kFallSeconds + RunEndShow::kSlideSeconds) * 60.0f)));
    EXPECT_FALSE(falling.activeSelf());
    EXPECT_FLOAT_EQ(panelOffset(), 0.0f);
}

TEST_F(EndShowTest, ACrashShakesTheCameraBriefly) {
    // The offset is a function of the seconds since the crash: zero before it, clearly off centre
    // shortly after, and exactly zero again once kShakeSeconds is reached.
    EXPECT_EQ(followplayer::shakeOffset(-0.1f), Vec3{0.0f});
    EXPECT_GT(glm::length(followplayer::shakeOffset(0.02f)), 0.05f);
    EXPECT_EQ(followplayer::shakeOffset(followplayer::kShakeSeconds), Vec3{0.0f});

    startRun(3);
    untilLive();
    Transform& camera = driver.get("Main Camera").transform();
    runInto(piece("destroysip"));
    // Waits for the cause rather than the panel, so that sampling starts as the crash is
    // registered.
    ASSERT_TRUE(driver.runUntil([&] { return ship().endCause == RunEndCause::Obstacle; }, 60));
    float most = 0.0f;
    for (int i = 0; i < 20; ++i) {
        game.step(1);
        // Where the camera would sit without a shake. The distance from it is the shake alone, and
        // the largest of 20 frames is kept because a single frame may catch the camera near its
        // centre.
        const Vec3 steady = ship().transform().position() + tuning::kCameraOffset;
        most = std::max(most, glm::length(camera.position() - steady));
    }
    EXPECT_GT(most, 0.05f);
    // Fifty frames after the crash in all, the camera must be back on its usual offset, with no
    // displacement left over.
    game.step(30);
    EXPECT_LT(glm::length(camera.position() - (ship().transform().position() + tuning::kCameraOffset)), 1e-4f);
}

TEST_F(EndShowTest, AClearCountsItsPointsUpUnderFallingStars) {
    startRun(4);
    untilLive();
    game.step(120);  // a few seconds, so the clear earns points
    runInto(piece("Finish"));
    ASSERT_TRUE(driver.runUntil([&] { return ship().FINISH->activeSelf(); }, 60));
    // With no points earned the early and the final text could be the same, and the check that the
    // number counts up would mean nothing.
    ASSERT_GT(session().calculationfactor, 0);
    game.step(2);
    // Read two frames after the panel opens, while the count should still be short of its total.
    const std::string early = text("clearedpoints");
    GameObject& star = driver.get("star 0");
    EXPECT_TRUE(star.activeInHierarchy());
    const Vec2 before = star.getComponent<RectTransform>()->anchoredPosition;
    // Five frames beyond the counting time, so the text is compared with the final total and not
    // with a value on the way.
    game.step(static_cast<int>(RunEndShow::kCountSeconds * 60.0f) + 5);
    EXPECT_NE(early, text("clearedpoints"));
    EXPECT_EQ(text("clearedpoints"), "+" + std::to_string(session().calculationfactor) + " POINTS");
    EXPECT_NE(star.getComponent<RectTransform>()->anchoredPosition, before) << "the stars move with time stopped";
}

TEST(EndCauseText, EveryEndHasItsWords) {
    EXPECT_EQ(endCauseTitle(RunEndCause::WrongColour), "WRONG COLOUR");
    EXPECT_EQ(endCauseTitle(RunEndCause::Obstacle), "HIT AN OBSTACLE");
    EXPECT_EQ(endCauseTitle(RunEndCause::Fell), "FELL");
    EXPECT_EQ(endCauseTitle(RunEndCause::None), "");
    // Follows the same chain as the card, from cause to situation to hint, with an empty journal:
    // a run that has not ended must give no hint.
    EXPECT_EQ(endHint(endSituation(RunEndCause::None, {}), {}), "");
}

}  // namespace
}  // namespace cf::game::test

namespace cf::game::test {
namespace {

TEST_F(EndShowTest, TheLevelsNumberAndNameShowWhileTheRunOpens) {
    startRun(2);
    game.step(30);
    EXPECT_TRUE(driver.get("leveltitle").activeSelf());
    EXPECT_EQ(text("leveltitle"), "LEVEL 2   TWO TONES");
    untilLive();
    // The wait is counted from going live, after the title has already been up through the
    // countdown; the two extra frames keep the check off the exact moment it is hidden.
    game.step(static_cast<int>(RunHud::kTitleSeconds * 60.0f) + 2);
    EXPECT_FALSE(driver.get("leveltitle").activeSelf());
}

}  // namespace
}  // namespace cf::game::test
