// The board is a library of its own.
#include "platform/log.h"
