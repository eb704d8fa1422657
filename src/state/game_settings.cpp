/*
 * Holds the one process-wide settings object, built with its defaults on first use.
 */
#include "state/game_settings.h"

namespace cf::game {

GameSettings& GameSettings::current() {
    static GameSettings settings;
    return settings;
}

}  // namespace cf::game
