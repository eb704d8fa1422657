#pragma once
#include <hiredis/hiredis.h>

#include "app/headless_session.h"
#include "board/protocol.h"
#include "menu/_MENU.h"
#include "replay/replay_file.h"
