#pragma once
// Progress on the web: the data folder lives in an IndexedDB-backed folder (IDBFS)
// that the page mounts and loads before the game starts (web/page/cf_pre.js). Writes
// land in memory first; this asks the page to copy them to IndexedDB once they
// happen, so a closed tab or a reload finds them.
#include <cstdint>
#include <filesystem>

namespace cf::web {

class WebStorage {
public:
    explicit WebStorage(std::filesystem::path folder) : folder_(std::move(folder)) {}

    // After each frame: when any file of the folder (the log aside) changed size or
    // time since the last call, the page copies the folder to IndexedDB (one copy at a time; a
    // change during a copy starts another after it). Cheap: a few in-memory stats.
    void syncIfChanged();

    // At once, whatever changed (the page is being hidden or closed).
    static void syncNow();

private:
    std::uint64_t signature() const;

    std::filesystem::path folder_;
    std::uint64_t synced_ = 0;
};

}  // namespace cf::web
