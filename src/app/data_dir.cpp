#include "app/data_dir.h"

#include <cstdlib>

namespace cf::app {

std::filesystem::path defaultDataDir(const char* xdgDataHome, const char* home) {
    // A relative XDG_DATA_HOME is invalid by the XDG rules and must be ignored.
    if (xdgDataHome && *xdgDataHome && std::filesystem::path(xdgDataHome).is_absolute()) {
        return std::filesystem::path(xdgDataHome) / "colourflight";
    }
    if (home && *home) return std::filesystem::path(home) / ".local" / "share" / "colourflight";
    return {};
}

std::filesystem::path defaultDataDir() {
    return defaultDataDir(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

}  // namespace cf::app
