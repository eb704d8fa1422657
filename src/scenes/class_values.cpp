// A fresh start of the program, as far as class-wide values go.
#include "state/class_values.h"

#include "gameplay/GameManger.h"
#include "gameplay/PracticeRun.h"
#include "gameplay/followplayer.h"
#include "gameplay/playerscript.h"
#include "menu/_MENU.h"
#include "rewards/sharemanager.h"
#include "services/DoNotDestroyOnLoad.h"
#include "state/commonfunction.h"

namespace cf::game {

void resetClassWideValues() {
    _MENU::resetClassValues();
    GameManger::resetClassValues();
    playerscript::resetClassValues();
    followplayer::resetClassValues();
    commonfunction::resetClassValues();
    sharemanager::resetClassValues();
    DoNotDestroyOnLoad::resetClassValues();
    PracticeRun::resetClassValues();
}

}  // namespace cf::game
