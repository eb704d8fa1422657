#pragma once
// A key as the run's buttons name it: "SPACE", "C", "F5", "ENTER", "UP".
#include <string>

#include "platform/input.h"

namespace cf::game {

std::string keyCaption(Key key);  // "" for a key the game has no name for

}  // namespace cf::game
