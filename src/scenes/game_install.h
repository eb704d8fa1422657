#pragma once
// Puts the game into an engine, and stands in for the menu's launch of a run.
#include "menu/_MENU.h"
#include "menu/colour_pairs.h"
#include "platform/run_choice.h"  // colourPairOfMaterial: the menu's rule from a material to its pair
#include "state/game_session.h"

namespace cf {
class Runtime;
class SceneManager;
}  // namespace cf

namespace cf::game {

// Gives the engine a fresh game session (its commonfunction attached to the
// engine's services) and registers "Mainmenu" (0) and "Gameplay" (1), before any load.
// Calling it again on the same engine is a fresh start of the program: a new
// session; the scenes stay registered and the store is not touched.
void installGame(Runtime& runtime);

// Starts the ad service once as the program starts (commonfunction's initads; off
// Android it does nothing). The app calls it right after installGame.
void startAdService(Runtime& runtime);

using cf::RunChoice;  // platform/run_choice.h

// What the menu leaves behind before it launches a run: a fresh controller holding
// the shown ship and colour, the level, the colour pair of that colour, and the
// level and ship lock maps read from the store (seeded first when the store has
// none). Needs installGame first; loads nothing.
void prepareRun(GameSession& session, const RunChoice& choice);

// The menu's hand-over to a run: prepareRun, then "Gameplay" loads (at the end of
// the next frame). The commands and the tests start every run this way.
void launchRun(Runtime& runtime, const RunChoice& choice);

}  // namespace cf::game
