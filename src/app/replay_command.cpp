// Playing a recording back and checking it still ends as it did.
#include "app/replay_command.h"

#include <ostream>

#include "app/headless_session.h"
#include "app/recording.h"
#include "app/windowed_game.h"
#include "engine/store/memory_store.h"
#include "menu/_MENU.h"
#include "platform/scene_manager.h"
#include "replay/recorder.h"
#include "scenes/game_install.h"
#include "scenes/gameplay_scene.h"
#include "scenes/menu_scene.h"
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

// The scene the recorded session began with.
void beginAsRecorded(Engine& engine, const replay::StartingPoint& start) {
    if (start.startsInRun) {
        game::prepareRun(start.level, start.ship, start.colour);
        engine.scenes().loadScene(game::kGameplayBuildIndex);
    } else {
        engine.scenes().loadScene(game::kMainmenuBuildIndex);
    }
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
    game::_MENU::developerMode = start.developerMode;
    game::GameSettings::current().chestWaitMs = start.chestWaitMs;

    replay::LogDigest log;
    RunWatch watch;
    replay::Playback playback(recording);
    const auto playedResult = [&](Engine& engine) {
        replay::Result result;
        result.outcome = runEndWord(watch.end());
        result.points = engine.store().getInt("Mainscore");
        result.logCount = log.count;
        result.logDigest = log.digest;
        result.store = engine.store().entries();
        return result;
    };

    if (!options.headless) {
        ManualClock* clock = nullptr;
        Engine* engine = nullptr;
        int code = 1;
        WindowedSession session;
        session.ignorePlayerInput = true;
        session.manualClock = true;
        session.begin = [&](WindowedGame& game) {
            engine = &game.engine();
            clock = game.manualClock();
            game.engine().input().setScreenSize(start.screenSize);
            // The recorded progress replaces what the window's store opened with, in memory only.
            beginAsRecorded(game.engine(), start);
        };
        double nextSeconds = 0.0;
        session.beforeFrame = [&] {
            if (playback.done()) return false;
            const replay::RecordedFrame& frame = playback.feedNext(engine->input());
            clock->set(frame.wallTicks);
            nextSeconds = frame.realSeconds;
            return true;
        };
        session.frameSeconds = [&](double) { return nextSeconds; };
        session.logWatcher = [&](std::string_view line) {
            log.add(line);
            watch.see(line);
        };
        session.end = [&](WindowedGame& game) {
            code = verdict(recording, playedResult(game.engine()), playback.framesPlayed(), out, err);
        };
        session.store = [&] { return storeOf(start.store); };
        const int windowCode = playWindowed(session, options, err);
        return windowCode != 0 ? windowCode : code;
    }

    HeadlessSession session(options, err, std::nullopt, storeOf(start.store));
    session.log().add([&](std::string_view line) {
        log.add(line);
        watch.see(line);
    });
    session.game().setScreenSize(start.screenSize);
    beginAsRecorded(session.engine(), start);
    while (!playback.done()) {
        if (session.interrupted()) return session.interruptionExitCode();
        const replay::RecordedFrame& frame = playback.feedNext(session.engine().input());
        session.game().stepRecorded(frame.realSeconds, frame.wallTicks);
    }
    return verdict(recording, playedResult(session.engine()), playback.framesPlayed(), out, err);
}

}  // namespace cf::app
