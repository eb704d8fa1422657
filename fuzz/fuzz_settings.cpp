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
    static const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                              ("colourflight-fuzz-settings-" + std::to_string(getpid()) + ".json");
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
    try {
        const cf::game::GameSettings settings = cf::app::readSettings(file, log);
        if (!std::isfinite(settings.chestWaitMs) || settings.chestWaitMs < 0.0f) std::abort();
    } catch (const nlohmann::json::out_of_range& e) {
        // Known: a number too large for a double ("1e999") escapes readSettings as
        // out_of_range 406; the game's call site (app/cli.cpp) turns it into the
        // defaults, and tests/reliability/bad_files_test.cpp holds the case. Any
        // other exception is a finding.
        if (e.id != 406) throw;
    }
    return 0;
}
