// The fuzz target parses the bytes it is given; the levels compiled into the game
// are not part of it.
#include "content/embedded_levels.h"

namespace cf::game {

std::span<const EmbeddedLevel> embeddedLevels() { return {}; }

}  // namespace cf::game
