// The pilot in the game itself: it clears levels through input alone, and its menu
// walk stops with a reason where a player could not go on.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <string>

#include "engine/headless/headless_game.h"
#include "engine/ui/input_collector.h"
#include "gameplay/PracticeRun.h"
#include "gameplay/playerscript.h"
#include "pilot/pilot.h"
#include "platform/kv_store.h"
#include "platform/log.h"
#include "platform/run_stats.h"
#include "platform/scene.h"
#include "platform/scene_manager.h"
#include "scenes/game_install.h"
#include "scenes/gameplay_scene.h"
#include "scenes/menu_scene.h"
#include "state/game_session.h"

namespace cf::pilot {
namespace {

// Each test pairs a Pilot with a headless game and alternates the pilot's act with a game step
// until the pilot leaves Working or the frame limit runs out. The outcome is then read from the
// pilot's state and problem text, the captured log lines and the active scene's name. Class-wide
// values outlive a game, so they are reset before each game is set up and after each test.
constexpr int kFrameLimit = 6000;  // 100 s of game time, more than level 2 or the menu walk needs

struct PilotTest : ::testing::Test {
    HeadlessGame game;
    // Declared after the game because it attaches to that game's log, and so destroyed before it.
    CapturedLog log{game.engine().log()};

    PilotTest() { game::installGame(game.engine().runtime()); }

    bool logged(std::string_view prefix) const {
        return std::any_of(log.lines().begin(), log.lines().end(),
                           [&](const std::string& line) { return line.starts_with(prefix); });
    }
    // Acts before stepping, so input given in an iteration is there for that iteration's frame. A
    // pilot that never finishes leaves the loop still Working, and the caller's state check fails
    // instead of the test hanging.
    void play(Pilot& pilot) {
        for (int frame = 0; frame < kFrameLimit && pilot.state() == PilotState::Working; ++frame) {
            pilot.act();
            game.step();
        }
    }
};

TEST_F(PilotTest, ClearsARunThroughInputAndNotWithoutIt) {
    struct Case {
        const char* name;
        bool connected;
    };
    for (const Case& c : {Case{"input connected", true}, Case{"input disconnected", false}}) {
        SCOPED_TRACE(c.name);
        HeadlessGame run;
        CapturedLog runLog{run.engine().log()};
        game::installGame(run.engine().runtime());
        game::launchRun(run.engine().runtime(), {2, 0, 0});
        PilotPlan plan;
        plan.level = 2;
        plan.throughMenu = false;
        InputCollector detached;
        Pilot pilot(run.engine(), plan, FlightFeel{}, c.connected ? nullptr : &detached);
        for (int frame = 0; frame < kFrameLimit && pilot.state() == PilotState::Working; ++frame) {
            pilot.act();
            run.step();
        }
        const bool cleared = std::any_of(runLog.lines().begin(), runLog.lines().end(),
                                         [](const std::string& line) { return line.starts_with("5(in finish)"); });
        EXPECT_EQ(pilot.state(), PilotState::RunEnded);
        EXPECT_EQ(cleared, c.connected);
    }
}

// Stars are worth nothing in points: the same level cleared with its three stars
// and with fewer earns exactly the same.
TEST_F(PilotTest, ARunWithStarsEarnsExactlyThePointsOfOneWithout) {
    struct Flown {
        int points = 0;
        unsigned stars = 0;
        bool cleared = false;
    };
    const auto fly = [](bool takeStars) {
        HeadlessGame run;
        CapturedLog runLog{run.engine().log()};
        game::installGame(run.engine().runtime());
        game::launchRun(run.engine().runtime(), {3, 0, 0});
        PilotPlan plan;
        plan.level = 3;
        plan.throughMenu = false;
        FlightFeel feel;
        feel.takeStars = takeStars;
        Pilot pilot(run.engine(), plan, feel);
        for (int frame = 0; frame < kFrameLimit && pilot.state() == PilotState::Working; ++frame) {
            pilot.act();
            run.step();
        }
        Flown flown;
        flown.points = run.engine().store().getInt("Mainscore");
        flown.stars = run.engine().runStats().stars(3);
        flown.cleared = run.engine().runStats().record(3).bestPercent == 100;
        return flown;
    };
    const Flown with = fly(true);
    const Flown without = fly(false);
    EXPECT_TRUE(with.cleared);
    EXPECT_TRUE(without.cleared);
    EXPECT_EQ(with.stars, 0b111u);
    // Not jumping for them, it still takes the one over a gap on the full jump's line.
    EXPECT_LT(std::popcount(without.stars), 3);
    EXPECT_GT(with.points, 0);
    EXPECT_EQ(with.points, without.points);
}

// Through the menu into a practice: the pilot switches the grid's practice on, and
// after a fall the run goes on from the last checkpoint, in its block's colour, and
// the pilot flies on from there to the finish.
TEST_F(PilotTest, PractisesALevelAndFliesOnFromTheCheckpointAfterAFall) {
    bool fell = false;
    float restartZ = 0.0f;
    std::string colourAfter;
    game::PracticeRun* practice = nullptr;
    game.engine().scenes().loadScene(game::kMainmenuBuildIndex);
    {
        PilotPlan practicePlan;
        practicePlan.level = 1;
        practicePlan.practice = true;
        Pilot practising(game.engine(), practicePlan);
        for (int frame = 0; frame < kFrameLimit && practising.state() == PilotState::Working; ++frame) {
            practising.act();
            game.step();
            const Scene* scene = game.engine().scenes().activeScene();
            if (!practice && scene && game.engine().scenes().activeSceneName() == "Gameplay")
                if (GameObject* object = scene->find("PracticeRun"))
                    practice = object->getComponent<game::PracticeRun>();
            auto* ship = game::session(game.engine().runtime()).objplayer.get();
            if (!fell && practice && practice->active() && ship && ship->transform().position().z > 200.0f) {
                fell = true;
                ship->transform().setPosition({0.0f, -5.0f, ship->transform().position().z});
                game.step(2);
                restartZ = ship->transform().position().z;
                colourAfter = ship->spaceship[static_cast<std::size_t>(ship->selectship)]->tag();
            }
        }
        ASSERT_TRUE(practice);
        EXPECT_EQ(practising.state(), PilotState::RunEnded);
        EXPECT_TRUE(fell);
        EXPECT_EQ(practice->restarts(), 1);
        const game::Checkpoint* back = practice->checkpointBefore(200.0f);
        ASSERT_TRUE(back);
        EXPECT_NEAR(restartZ, back->z, 1.0f);
        EXPECT_EQ(colourAfter, back->colour == game::TrackPiece::Built::Green ? "green" : "blue");
        EXPECT_TRUE(logged("5(in finish)")) << "flown on to the finish";
    }
}

TEST_F(PilotTest, WalksTheMenuToTheChosenShipColourAndLevel) {
    // A fresh store: level 1 and ship 0 are open.
    game.engine().scenes().loadScene(game::kMainmenuBuildIndex);
    PilotPlan plan;
    plan.level = 1;
    plan.colour = 3;
    Pilot pilot(game.engine(), plan);
    play(pilot);
    ASSERT_EQ(pilot.state(), PilotState::RunEnded) << pilot.problem();
    EXPECT_EQ(game.engine().scenes().activeSceneName(), "Gameplay");
    // Colour 3 is green, of the blue/green pair: the run logs that pair's ground.
    EXPECT_TRUE(std::find(log.lines().begin(), log.lines().end(), "ground b") != log.lines().end());
    EXPECT_TRUE(logged("5(in finish)"));
}

TEST_F(PilotTest, GivesUpWithAReasonWhereAPlayerCouldNotGoOn) {
    struct Case {
        int level, ship;
        const char* problem;
    };
    for (const Case& c : {Case{1, 3, "ship 3 is locked"}, Case{5, 0, "level 5 is locked"}}) {
        SCOPED_TRACE(c.problem);
        HeadlessGame menu;
        game::installGame(menu.engine().runtime());
        menu.engine().scenes().loadScene(game::kMainmenuBuildIndex);
        PilotPlan plan;
        plan.level = c.level;
        plan.ship = c.ship;
        Pilot pilot(menu.engine(), plan);
        for (int frame = 0; frame < kFrameLimit && pilot.state() == PilotState::Working; ++frame) {
            pilot.act();
            menu.step();
        }
        EXPECT_EQ(pilot.state(), PilotState::GaveUp);
        EXPECT_EQ(pilot.problem().find(c.problem), 0u) << pilot.problem();
        EXPECT_EQ(menu.engine().scenes().activeSceneName(), "Mainmenu");
    }
}

}  // namespace
}  // namespace cf::pilot
