// The server on the board and the game's headless code: fine.
#include "app/session.h"
#include "board/ranking.h"
#include "engine/headless/headless_game.h"
