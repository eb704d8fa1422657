// Playing a recording back and checking it still ends as it did.
#include "app/replay_command.h"

#include <ostream>

#include "app/recording.h"
#include "app/session.h"
#include "engine/store/memory_store.h"
#include "menu/_MENU.h"
#include "replay/recorder.h"
#include "state/game_settings.h"

namespace cf::app {

namespace {

std::unique_ptr<KeyValueStore> storeOf(const std::vector<StoredEntry>& entries) {
    auto store = std::make_unique<MemoryStore>();
    for (const StoredEntry& entry : entries) {
        if (entry.type == StoredType::Int)
            store->setInt(entry.key, entry.intValue);
        else
            store->setText(entry.key, entry.textValue);
    }
    return store;
}

int verdict(const replay::Replay& recorded, const replay::Result& played, std::size_t frames, std::ostream& out,
            std::ostream& err) {
    const std::vector<std::string> differences = replay::differences(recorded.result, played);
    const std::string outcome = played.outcome.empty() ? "no run ended" : played.outcome;
    if (differences.empty()) {
        out << "replay matches: " << frames << " frames, " << outcome << ", Mainscore " << played.points << '\n';
        return 0;
    }
    out << "replay differs after " << frames << " frames: " << differences.front() << '\n';
    for (const std::string& line : differences) err << "colourflight: replay: " << line << '\n';
    const std::string here = buildIdentity();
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
    if (start.build != buildIdentity())
        err << "colourflight: replay: recorded with " << start.build << "; this is " << buildIdentity()
            << " (it may no longer match)\n";
    CommonOptions options = given;
    options.seed = start.seed;
    options.platform = start.platform;
    options.record.reset();
    options.dev = start.developerMode;
    game::GameSettings::current().chestWaitMs = start.chestWaitMs;

    SessionSetup setup;
    setup.opening = start.startsInRun ? SessionSetup::Opening::Run : SessionSetup::Opening::Mainmenu;
    setup.run = {start.level, start.ship, start.colour};
    // The recorded progress, in memory only: a replay never touches the saved progress.
    setup.store = [&start] { return storeOf(start.store); };
    setup.ignorePlayerInput = true;
    setup.recordedFrames = true;
    setup.screenSize = start.screenSize;
    replay::LogDigest log;
    setup.logWatcher = [&log](std::string_view line) { log.add(line); };
    const std::unique_ptr<Session> session = openSession(options, setup, err);
    if (!session) return 1;
    replay::Playback playback(recording);
    while (!playback.done()) {
        const replay::RecordedFrame& frame = playback.feedNext(session->engine().input());
        session->setNextFrame(frame.realSeconds, frame.wallTicks);
        if (!session->step()) break;
    }
    session->finish();  // nothing to keep: the store is in memory and nothing is recorded
    if (session->interrupted()) return session->interruptionExitCode();

    Engine& engine = session->engine();
    replay::Result played;
    played.outcome = runEndWord(session->watch().end());
    played.points = engine.store().getInt("Mainscore");
    played.logCount = log.count;
    played.logDigest = log.digest;
    played.store = engine.store().entries();
    return verdict(recording, played, playback.framesPlayed(), out, err);
}

}  // namespace cf::app
