// The settings loader on any bytes, through a file as the game reads it: it must
// return settings (the defaults where the file is of no use), never crash, hang,
// leak or let an exception escape.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/settings_file.h"

namespace {

std::filesystem::path settingsFile() {
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("colourflight-fuzz-settings-" + std::to_string(getpid()) + ".json");
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = settingsFile();
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    cf::Log log;
    log.setSink({});
    // Any exception escaping the reader is a finding (libFuzzer reports it as a crash).
    const cf::game::GameSettings settings = cf::app::readSettings(file, log);
    // A wait the file gives must be a usable one; without one the scene's own applies.
    if (settings.chestWaitMs && (!std::isfinite(*settings.chestWaitMs) || *settings.chestWaitMs < 0.0f)) std::abort();
    return 0;
}
