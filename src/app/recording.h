#pragma once
// --record FILE for the commands that play a session (play, run, autoplay): what
// the session starts from, the recorder on the engine, and the file at the end.
#include <memory>
#include <optional>
#include <string>

#include "app/options.h"
#include "replay/recorder.h"
#include "scenes/game_install.h"

namespace cf {
class Engine;
}

namespace cf::app {

// "colourflight 0.1.0 levels 0123456789abcdef": the program and the level data it
// carries; a replay made by another build says so.
std::string buildIdentity();

// What a session of these options starts from (the store is read by the recorder).
replay::StartingPoint startingPoint(const CommonOptions& options, const std::optional<game::RunChoice>& run);

class SessionRecording {
public:
    // Starts recording the engine now, before its first frame; null without --record.
    static std::unique_ptr<SessionRecording> startIf(const CommonOptions& options, Engine& engine,
                                                     const std::optional<game::RunChoice>& run);
    void noteLogLine(std::string_view line) { recorder_->noteLogLine(line); }
    // Writes the file; "" or one line saying why it could not.
    std::string save(const std::string& outcome);
    const std::filesystem::path& path() const { return path_; }

private:
    SessionRecording(std::filesystem::path path, std::unique_ptr<replay::Recorder> recorder)
        : path_(std::move(path)), recorder_(std::move(recorder)) {}
    std::filesystem::path path_;
    std::unique_ptr<replay::Recorder> recorder_;
};

}  // namespace cf::app
