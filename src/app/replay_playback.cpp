// Playing a recording back into a fresh session.
#include "app/replay_playback.h"

#include "app/session.h"
#include "engine/store/memory_store.h"
#include "replay/recorder.h"
#include "state/game_settings.h"

namespace cf::app {

namespace {

// Rebuilds the store entry by entry, keeping each value's type; an entry that is not an Int is
// stored as text.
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

}  // namespace

// Starts from the caller's options and overrides those the recording fixes, so what is left of
// `given` decides matters such as window or headless. `recording` must stay alive throughout, as
// the store callback refers to it.
std::optional<PlayedRecording> playRecording(const replay::Replay& recording, const CommonOptions& given,
                                             std::ostream& err, PlaybackWatcher logWatcher) {
    const replay::StartingPoint& start = recording.start;
    CommonOptions options = given;
    options.seed = start.seed;
    options.platform = start.platform;
    options.controls = start.controls;
    options.record.reset();
    options.dev = start.developerMode;
    // This is the process-wide setting that startingPoint reads. Writing it on each call, before
    // the session opens, keeps an earlier recording's value out of this one.
    game::GameSettings::current().chestWaitMs = start.chestWaitMs;

    SessionSetup setup;
    setup.opening = start.startsInRun ? SessionSetup::Opening::Run : SessionSetup::Opening::Mainmenu;
    setup.run = {start.level, start.ship, start.colour};
    // The recorded progress, in memory only: a replay never touches the saved progress.
    setup.store = [&start] { return storeOf(start.store); };
    setup.ignorePlayerInput = true;
    setup.recordedFrames = true;
    setup.screenSize = start.screenSize;
    setup.pixelsPerPoint = start.pixelsPerPoint;
    replay::LogDigest log;
    Session* flying = nullptr;  // set once the session is open: lines before that come from no frame
    // The lambda holds references to these locals, which are declared before the session and so
    // are destroyed after it. Lines logged while the session opens count in the digest but do not
    // reach the caller's watcher.
    setup.logWatcher = [&log, &logWatcher, &flying](std::string_view line) {
        log.add(line);
        if (logWatcher && flying) logWatcher(line, flying->engine().runtime());
    };
    const std::unique_ptr<Session> session = openSession(options, setup, err);
    if (!session) return std::nullopt;
    flying = session.get();
    replay::Playback playback(recording);
    while (!playback.done()) {
        // Input and frame time must both be in place before step() runs the frame. When step()
        // returns false the loop ends early, with recorded frames possibly left unplayed.
        const replay::RecordedFrame& frame = playback.feedNext(session->engine().input());
        session->setNextFrame(frame.realSeconds, frame.wallTicks);
        if (!session->step()) break;
    }
    session->finish();  // nothing to keep: the store is in memory and nothing is recorded
    PlayedRecording played;
    played.frames = playback.framesPlayed();
    if (session->interrupted()) played.interruptedBy = session->interruptionExitCode();
    // The session has finished but still exists, so its store and run watch can be read into the
    // result.
    Engine& engine = session->engine();
    played.result.outcome = runEndWord(session->watch().end());
    played.result.points = engine.store().getInt("Mainscore");
    played.result.logCount = log.count;
    played.result.logDigest = log.digest;
    played.result.store = engine.store().entries();
    return played;
}

}  // namespace cf::app
