#pragma once
#include "server/board_store.h"
