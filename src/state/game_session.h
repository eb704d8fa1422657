#pragma once
// The game's class-wide values for one engine: the player's choices carried from
// the menu into a run and back, the run's counters, and the instance references
// that let components find each other. Each engine holds its own session (set by
// installGame), so several engines in one process never share a value; a fresh
// session is a fresh start of the program. Scene loads do not touch it.
//
// The members keep the names the game's classes give these values; a component
// reaches them as session(*this).selectlevel where the game wrote
// _MENU.selectlevel. References to components keep the component's plain data
// readable after its scene is gone.
#include <cstdint>
#include <map>
#include <memory>
#include <utility>

#include "platform/component.h"
#include "platform/runtime.h"
#include "state/commonfunction.h"
#include "state/menu_script.h"
#include "state/ship_color.h"

namespace cf::game {

class GameManger;
class playerscript;
class DoNotDestroyOnLoad;

class GameSession : public GameState {
public:
    // _MENU's (the menu controller).
    MenuScript script;                           // the last menu controller, set on its first frame
    std::int32_t selectlevel = 0;                // level number of the next run, 1..30
    bool isTrialLevel = false;                   // the next run is a trial of a locked level
    ShipColor shipcolor = ShipColor::RedOrange;  // the colour pair of the next run
    bool developerMode = false;                  // the D key wipes the store only then (--dev)

    // GameManger's (the run's scene controller).
    std::shared_ptr<GameManger> gm;
    std::int32_t selectedlevelnumber = 0;
    std::int32_t numberfornext = 0;
    bool isshipmenu = false;  // a run has started in this process

    // playerscript's (the ship controller).
    std::shared_ptr<playerscript> objplayer;
    std::int32_t adscounter = 0;
    float scorecounter = 0.0f;
    std::int32_t calculationfactor = 0;

    // The run's HUD: the player has flown with the keyboard in this process, so on
    // the desktop the run's two buttons name their keys.
    bool flownByKeys = false;
    // PracticeRun's: the choice for the next run, and the best share of each level
    // reached in practice by this session (kept nowhere else).
    bool isPracticeRun = false;
    std::map<int, int> practiceBest;
    // followplayer's (the chase camera).
    float countdown = 3.0f;  // exactly 0 once the run is live

    // sharemanager's (share to unlock).
    bool rewarded = false;      // the last counted share earned the reward
    float counterforfb = 0.0f;  // share-time counter, never reset
    float counterfor = 0.1f;    // growth of counterforfb per second of game time

    // DoNotDestroyOnLoad's: the copy being kept; it stays readable (marked
    // destroyed) if its object goes.
    std::shared_ptr<DoNotDestroyOnLoad> instanceRef;

    // commonfunction's: the lock maps, the ad identifiers and the shared services'
    // operations, attached to this session's engine.
    commonfunction common;
};

// A fresh session for the engine of `runtime`, replacing the one it had: a fresh
// start of the program as far as these values go. installGame calls it; a test of
// a few components without the game's scenes may call it alone.
inline GameSession& startGameSession(Runtime& runtime) {
    auto fresh = std::make_shared<GameSession>();
    GameSession& values = *fresh;
    values.common.attach(runtime);
    runtime.setGameState(std::move(fresh));
    return values;
}

// The session of the engine a component or a runtime belongs to; installGame (or
// startGameSession) must have run on that engine.
inline GameSession& session(const Runtime& runtime) { return static_cast<GameSession&>(*runtime.gameState()); }
inline GameSession& session(const Component& component) { return session(component.runtime()); }

}  // namespace cf::game
