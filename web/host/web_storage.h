#pragma once
// Progress on the web: the data folder lives in memory (Emscripten's MEMFS) and the
// page keeps a copy of it in IndexedDB, loaded before main runs (web/page/cf_pre.js).
// A copy is only ever taken right after the store's checkpoint, in the same turn of
// the browser, so it is the whole store as it was between two frames: the database
// file alone (its write-ahead log emptied into it) and never SQLite's shared-memory
// index, which the next open rebuilds.
#include "platform/kv_store.h"

namespace cf::web {

class WebStorage {
public:
    // `store` (the game's progress store) must outlive this.
    explicit WebStorage(KeyValueStore& store) : store_(store) {}

    // After each frame: when any file of the folder (the log aside) was written during
    // it, checkpoints the store and hands the folder to the page to keep. Cheap when
    // nothing changed: one flag read.
    void afterFrame();

    // At once, whatever changed (the page is being hidden, closed or handed over).
    void saveNow();

private:
    // Once a level has been cleared, the page asks the browser to keep the site's data
    // under storage pressure; asked once per page.
    void askToKeepOnceCleared();

    KeyValueStore& store_;
    bool keepAsked_ = false;
};

}  // namespace cf::web
