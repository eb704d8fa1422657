// Playing a recording back and checking it still ends as it did.
#include "app/replay_command.h"

#include <ostream>

#include "app/recording.h"
#include "app/replay_playback.h"
#include "replay/recorder.h"

namespace cf::app {

namespace {

// Turns the comparison into the exit code: no differences gives 0, one or more gives 1.
int verdict(const replay::Replay& recorded, const replay::Result& played, std::size_t frames, std::ostream& out,
            std::ostream& err) {
    const std::vector<std::string> differences = replay::differences(recorded.result, played);
    const std::string outcome = played.outcome.empty() ? "no run ended" : played.outcome;
    if (differences.empty()) {
        out << "replay matches: " << frames << " frames, " << outcome << ", Mainscore " << played.points << '\n';
        return 0;
    }
    // The line on stdout carries the first difference only; stderr gets the whole list, that one
    // included.
    out << "replay differs after " << frames << " frames: " << differences.front() << '\n';
    for (const std::string& line : differences) err << "colourflight: replay: " << line << '\n';
    const std::string here = buildIdentity();
    // The build is brought up here only once something differs, as a possible cause; when both
    // builds are the same, the differences stand alone.
    if (recorded.start.build != here)
        err << "colourflight: replay: recorded with " << recorded.start.build << "; this is " << here
            << ", which no longer plays it the same\n";
    return 1;
}

}  // namespace

int runReplayCommand(const std::filesystem::path& file, const CommonOptions& given, std::ostream& out,
                     std::ostream& err) {
    const replay::ReplayRead read = replay::loadReplay(file);
    if (!read.replay) {
        err << "colourflight: " << read.error << '\n';
        return 2;
    }
    const replay::Replay& recording = *read.replay;
    const replay::StartingPoint& start = recording.start;
    // Another build is a warning, not a refusal: the recording is still played, and the exit code
    // depends on how it ends.
    if (start.build != buildIdentity())
        err << "colourflight: replay: recorded with " << start.build << "; this is " << buildIdentity()
            << " (it may no longer match)\n";
    const std::optional<PlayedRecording> played = playRecording(recording, given, err);
    if (!played) return 1;
    // Returned before the verdict, since a session stopped partway would be compared with the
    // result of the whole recording.
    if (played->interruptedBy != 0) return played->interruptedBy;
    return verdict(recording, played->result, played->frames, out, err);
}

}  // namespace cf::app
