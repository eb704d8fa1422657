// Hands a share to the page.
#include "web/host/web_share.h"

#include <emscripten.h>

namespace cf::web {

void shareText(const std::string& text) {
    EM_ASM(
        {
            if (Module.cfShare) Module.cfShare(UTF8ToString($0));
        },
        text.c_str());
}

}  // namespace cf::web
