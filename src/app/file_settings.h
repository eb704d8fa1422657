#pragma once
// The player's settings kept in the settings file (see settings_file.h). Each
// change rewrites the file at once, atomically, keeping every field it does not
// own as it stands. A file that could not be parsed, or whose player part was
// wrong, is moved aside (settings.json.bad-YYYYMMDD-HHMMSS) before the first write
// replaces it, so nothing the player wrote by hand is lost; readSettings has
// already said what was wrong with it.
#include <filesystem>
#include <memory>

#include "platform/log.h"
#include "platform/player_settings.h"

namespace cf::app {

class FileSettings final : public PlayerSettingsService {
public:
    // `file` may be empty (no config folder): the settings then last for this process.
    // `log` must outlive this object.
    static std::unique_ptr<FileSettings> open(const std::filesystem::path& file, Log& log);

    const std::filesystem::path& file() const { return file_; }
    bool lostKeeping() const override { return lost_; }

protected:
    void keep(const PlayerSettings& settings) override;

private:
    FileSettings(const PlayerSettings& initial, std::filesystem::path file, std::string text, bool damaged, Log& log);

    std::filesystem::path file_;
    std::string text_;   // the file's JSON object, the base of the next write
    bool damaged_;       // the file on disk must be kept aside before it is replaced
    bool lost_ = false;  // the last change could not be written
    Log& log_;
};

// `file` + ".bad-YYYYMMDD-HHMMSS" for the local time now, with -2, -3, ... when taken.
std::filesystem::path asidePath(const std::filesystem::path& file);

}  // namespace cf::app
