#pragma once
// Tells the player on screen, once a session, that progress cannot be saved: a
// strip across the top of the screen, above the game and the service screens,
// for a few seconds of real time, the first frame the store is found keeping
// progress in memory only (a read-only or full disk at the start, or a write
// that failed later). The store's log line says why; the strip takes no presses.
#include "platform/kv_store.h"

namespace cf {

class Runtime;

class StoreNotice {
public:
    static constexpr const char* kObjectName = "store notice";
    static constexpr const char* kText = "Progress cannot be saved: this session is kept in memory only";
    static constexpr double kSeconds = 6.0;

    // Call after every frame. Builds the strip in the live scene (kept alive
    // across loads) when it is due; does nothing before a scene is live.
    void update(Runtime& runtime, const KeyValueStore& store);
    bool shown() const { return shown_; }

private:
    bool shown_ = false;
};

}  // namespace cf
