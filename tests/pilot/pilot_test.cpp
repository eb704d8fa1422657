// The pilot in the game itself: it clears levels through input alone, and its menu
// walk stops with a reason where a player could not go on.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/headless/headless_game.h"
#include "engine/ui/input_collector.h"
#include "pilot/pilot.h"
#include "platform/log.h"
#include "platform/scene_manager.h"
#include "scenes/game_install.h"
#include "scenes/gameplay_scene.h"
#include "scenes/menu_scene.h"
#include "state/game_session.h"

namespace cf::pilot {
namespace {

constexpr int kFrameLimit = 6000;  // 100 s of game time, more than level 2 or the menu walk needs

struct PilotTest : ::testing::Test {
    HeadlessGame game;
    CapturedLog log{game.engine().log()};

    PilotTest() { game::installGame(game.engine().runtime()); }

    bool logged(std::string_view prefix) const {
        return std::any_of(log.lines().begin(), log.lines().end(),
                           [&](const std::string& line) { return line.starts_with(prefix); });
    }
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
