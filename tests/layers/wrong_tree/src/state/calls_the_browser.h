// Game code calling the browser.
#include <emscripten.h>
