#include "app/file_settings.h"

#include <ctime>
#include <system_error>

#include "app/settings_file.h"
#include "engine/store/private_folder.h"

namespace cf::app {

std::unique_ptr<FileSettings> FileSettings::open(const std::filesystem::path& file, Log& log) {
    SettingsFileContents contents = parseSettingsFile(file);
    // A wrong ads or share field is written back as it stands, so only a file the
    // write would change beyond the player's own values is kept aside.
    const bool damaged = contents.unusable || contents.playerFieldsWrong;
    return std::unique_ptr<FileSettings>(
        new FileSettings(contents.player, file, std::move(contents.text), damaged, log));
}

FileSettings::FileSettings(const PlayerSettings& initial, std::filesystem::path file, std::string text, bool damaged,
                           Log& log)
    : PlayerSettingsService(initial), file_(std::move(file)), text_(std::move(text)), damaged_(damaged), log_(log) {}

void FileSettings::keep(const PlayerSettings& settings) {
    if (file_.empty()) return;
    lost_ = true;  // until the write below has gone through
    // A folder the game refuses to write (another user's, one others may write) is
    // not touched at all: not even the old file is moved aside in it.
    const std::filesystem::path folder = file_.parent_path().empty() ? "." : file_.parent_path();
    std::error_code exists;
    if (std::filesystem::exists(folder, exists)) {
        if (const std::string why = securePrivateFolder(folder); !why.empty()) {
            log_.write("settings cannot write " + file_.string() + ": the folder " + folder.string() + " " + why);
            return;
        }
    }
    if (damaged_) {
        const std::filesystem::path aside = asidePath(file_);
        std::error_code ec;
        std::filesystem::rename(file_, aside, ec);
        if (ec) {
            // Never written over: the player's file stays as it is, and so do the settings on disk.
            log_.write("settings " + file_.string() + ": cannot keep the old file as " + aside.string() + " (" +
                       ec.message() + "); the new settings are not saved");
            return;
        }
        log_.write("settings " + file_.string() + ": the old file is kept as " + aside.string());
        damaged_ = false;
    }
    const std::string text = withPlayerSettings(text_, settings);
    std::string error;
    if (!writeFileAtomically(file_, text, error)) {
        log_.write("settings " + error);
        return;
    }
    text_ = text;
    lost_ = false;
}

std::filesystem::path asidePath(const std::filesystem::path& file) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = file.string() + ".bad-" + stamp;
    std::filesystem::path path = base;
    for (int n = 2; std::filesystem::exists(path); ++n) path = base + "-" + std::to_string(n);
    return path;
}

}  // namespace cf::app
