#pragma once
// What the pilot tests share: a run of a level started as the level grid would,
// the pilot's plan for only that run, the jump's feel as verify-levels gives it,
// and whether the run reached the finish.
#include <algorithm>
#include <string>

#include "engine/headless/headless_game.h"
#include "pilot/pilot.h"
#include "platform/log.h"
#include "scenes/game_install.h"
#include "scenes/gameplay_scene.h"
#include "scenes/gameplay_tuning.h"
#include "state/game_session.h"

namespace cf::pilot::test {

// Installs the game on `game` and starts a run of `level` with ship 0 in its first
// colour; `practice`: as a practice.
inline void startRun(HeadlessGame& game, int level, bool practice = false) {
    game::installGame(game.engine().runtime());
    game::session(game.engine().runtime()).isPracticeRun = practice;
    game::launchRun(game.engine().runtime(), {level, 0, 0});
}

inline PilotPlan runOnly(int level) {
    PilotPlan plan;
    plan.level = level;
    plan.throughMenu = false;
    return plan;
}

inline FlightFeel gameFeel() {
    FlightFeel feel;
    feel.jumpSpeed = game::tuning::kUpspeed * 0.02f / game::tuning::kShipMass;
    feel.gravity = game::tuning::kGravity;
    return feel;
}

inline bool reachedFinish(const CapturedLog& log) {
    return std::any_of(log.lines().begin(), log.lines().end(),
                       [](const std::string& line) { return line.starts_with("5(in finish)"); });
}

}  // namespace cf::pilot::test
