// A new engine folder nobody has ranked yet.
#include "platform/rendering.h"
