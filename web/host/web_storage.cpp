// The data folder's changes, handed to the page to keep in IndexedDB.
#include "web/host/web_storage.h"

#include <emscripten.h>

#include <system_error>

namespace cf::web {

std::uint64_t WebStorage::signature() const {
    std::uint64_t hash = 1469598103934665603ull;
    std::error_code ec;
    auto mix = [&hash](std::uint64_t value) { hash = (hash ^ value) * 1099511628211ull; };
    for (std::filesystem::recursive_directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        // The log changes with nearly every frame of a run; it goes along with the
        // next change of progress, or when the page is hidden.
        if (it->path().extension() == ".log") continue;
        std::error_code fileError;
        const auto size = it->is_regular_file(fileError) ? it->file_size(fileError) : 0;
        const auto time = it->last_write_time(fileError).time_since_epoch().count();
        mix(std::hash<std::string>{}(it->path().string()));
        mix(static_cast<std::uint64_t>(size));
        mix(static_cast<std::uint64_t>(time));
    }
    return hash;
}

void WebStorage::syncIfChanged() {
    const std::uint64_t now = signature();
    if (now == synced_) return;
    synced_ = now;
    syncNow();
}

void WebStorage::syncNow() {
    EM_ASM({
        if (Module.cfSync) Module.cfSync();
    });
}

}  // namespace cf::web
