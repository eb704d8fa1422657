// The data folder's changes, checkpointed and handed to the page to keep in IndexedDB.
#include "web/host/web_storage.h"

#include <emscripten.h>

#include <string>

namespace cf::web {

void WebStorage::afterFrame() {
    const bool changed = EM_ASM_INT({ return Module.cfTakeChanged && Module.cfTakeChanged() ? 1 : 0; }) != 0;
    if (changed) saveNow();
}

void WebStorage::saveNow() {
    store_.flush();  // the write-ahead log emptied into the database file
    EM_ASM({
        if (Module.cfSave) Module.cfSave();
    });
    askToKeepOnceCleared();
}

void WebStorage::askToKeepOnceCleared() {
    if (keepAsked_) return;
    constexpr int kLevels = 30;  // "level0locked" to "level29locked"
    for (int index = 0; index < kLevels; ++index) {
        if (store_.getText("level" + std::to_string(index) + "locked") != "clear") continue;
        keepAsked_ = true;
        EM_ASM({
            if (Module.cfAskPersist) Module.cfAskPersist();
        });
        return;
    }
}

}  // namespace cf::web
