// Game code asking the board directly.
#include <board/ranking.h>
