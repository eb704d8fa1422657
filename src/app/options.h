#pragma once
// The command line's common options, shared by every command.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/platform_profile.h"

namespace cf::app {

struct CommonOptions {
    bool headless = false;
    bool vsync = true;              // the window swaps on the display's refresh; --no-vsync
    std::optional<long> frames;     // stop after this many frames
    std::optional<double> fixedDt;  // seconds per frame; headless and screenshot default 1/60
    std::filesystem::path dataDir;  // resolved: --data-dir or $XDG_DATA_HOME/colourflight
    std::uint64_t seed = 1;
    PlatformProfile platform = PlatformProfile::Desktop;
    std::optional<ControlProfile> controls;  // --controls; none: the platform's default
    std::optional<std::filesystem::path> record;
    bool dev = false;
    bool verbose = false;  // the whole log on stderr too, not only its warnings and errors
};

}  // namespace cf::app
