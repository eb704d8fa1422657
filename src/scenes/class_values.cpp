// A fresh start of the program, as far as commonfunction's class-wide values go;
// the rest live in each engine's game session.
#include "state/class_values.h"

#include "state/commonfunction.h"

namespace cf::game {

void resetClassWideValues() { commonfunction::resetClassValues(); }

}  // namespace cf::game
