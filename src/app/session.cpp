// What every session does the same way: the game's log, the run watch, --record,
// the first scene, and the flush at the end.
#include "app/session.h"

#include "state/game_session.h"

#include <ostream>

#include "app/board_reports.h"
#include "app/game_composition.h"
#include "app/headless_session.h"
#include "app/recording.h"
#ifdef CF_BOARD_CLIENT
#include "board_client/board_client.h"
#endif
#include "app/settings_file.h"
#include "app/window_session.h"
#include "platform/scene_manager.h"
#include "scenes/menu_scene.h"

namespace cf::app {

// The lambda looks up output_ each time a line arrives, not now, so the subclass can choose the
// output with useLogOutput() after this constructor has run. That has to happen before the first
// line is logged, since output_ starts out null.
Session::Session() : log_([this](std::string_view line) { output_->line(line); }) {}

Session::~Session() = default;

void Session::begin(Engine& engine, const CommonOptions& options, const SessionSetup& setup,
                    GameComposition* composition) {
    // Set before any listener is added: the run watch below reads the game time through engine_
    // for every line.
    engine_ = &engine;
    dataFolderStore_ = !setup.store;
    log_.add([this](std::string_view line) { watch_.see(line, engine_->time().time()); });
    // The sink goes in before the composition is installed, so what the installation logs already
    // reaches the output and the run watch.
    engine.log().setSink(log_.sink());
    if (composition) composition->install(engine);
    if (setup.screenSize) engine.input().setScreenSize(*setup.screenSize);
    if (setup.pixelsPerPoint) engine.input().setPixelsPerPoint(*setup.pixelsPerPoint);
    const bool startsInRun = setup.opening == SessionSetup::Opening::Run;
    // Recording starts before the first scene opens, so that the opening is part of it. The run is
    // handed over only when the session opens in one; for the main menu or a caller's own scene it
    // gets nullopt.
    recording_ = SessionRecording::startIf(options, engine, startsInRun ? std::optional(setup.run) : std::nullopt);
    if (recording_) log_.add([this](std::string_view line) { recording_->noteLogLine(line); });
#ifdef CF_BOARD_CLIENT
    // The board's recordings take the engine's recording hooks, which --record holds.
    if (auto* online = dynamic_cast<board::BoardClient*>(&engine.leaderboard()); online && !recording_) {
        boardReports_ = std::make_unique<BoardReports>(engine, options, *online);
        log_.add([this](std::string_view line) { boardReports_->noteLogLine(line); });
    }
#endif
    // Added after the installation and the start of the recording, so lines logged by those steps
    // never reach this watcher.
    if (setup.logWatcher) log_.add(setup.logWatcher);
    // The flag is set before the switch, so it is already there when launchRun() starts the run.
    if (setup.practice) game::session(engine.runtime()).isPracticeRun = true;
    switch (setup.opening) {
        case SessionSetup::Opening::Mainmenu:
            engine.scenes().loadScene(game::kMainmenuBuildIndex);
            break;
        case SessionSetup::Opening::Run:
            game::launchRun(engine.runtime(), setup.run);
            break;
        case SessionSetup::Opening::ByCaller:
            break;
    }
}

std::string Session::flushAndSave() {
    // The flush comes first because unkeptProgress() asks what was lost, and a write that fails
    // during the flush has to count.
    engine_->store().flush();
    std::string problem = unkeptProgress();
    if (!recording_) return problem;
    const std::string recordingProblem = recording_->save(runEndWord(watch_.end()));
    if (problem.empty()) return recordingProblem;
    // With both problems the two texts are joined by "; " into the single line that finish()
    // promises.
    return recordingProblem.empty() ? problem : problem + "; " + recordingProblem;
}

std::string Session::unkeptProgress() const {
    // Progress that went to memory only as a whole the store has already said;
    // here are the parts that failed beside a store that kept its points.
    std::vector<std::string> lost;
    // Run records and scores are checked only on the data folder's own store, and only while that
    // store still keeps its data. The settings are checked below in either case, as they do not
    // depend on the store.
    if (dataFolderStore_ && engine_->store().isPersistent()) {
        if (engine_->runStats().lostKeeping()) lost.emplace_back("the run records");
        if (engine_->leaderboard().lostKeeping()) lost.emplace_back("the leaderboard scores");
    }
    if (engine_->runtime().settings().lostKeeping()) lost.emplace_back("the settings");
    if (lost.empty()) return {};
    std::string line = "not saved: ";
    // With the run records and the settings lost, this gives "not saved: the run records, the
    // settings", and the return adds the rest.
    for (std::size_t i = 0; i < lost.size(); ++i) line += (i == 0 ? "" : ", ") + lost[i];
    return line + " (the log says why); they are kept for this session only";
}

void Session::releaseEngine() {
    // Both objects were built on the engine, so they are destroyed here while it still exists.
    recording_.reset();
    boardReports_.reset();
}

void Session::afterFrame() {
    if (dataFolderStore_) storeNotice_.update(engine_->runtime(), engine_->store());
}

ClockMode clockModeFor(const CommonOptions& options, const SessionSetup& setup, bool fixedFrames) {
    // The order of the tests is the precedence: recorded frames win over fixed ones, and fixed
    // ones over --record. A headless session with --record therefore runs as FixedFrames, and
    // SystemEachFrame is left for recording in real time.
    if (setup.recordedFrames) return ClockMode::Recorded;
    if (fixedFrames) return ClockMode::FixedFrames;
    return options.record ? ClockMode::SystemEachFrame : ClockMode::System;
}

std::unique_ptr<Session> openSession(const CommonOptions& options, const SessionSetup& setup, std::ostream& err) {
    // Headless is decided before the display check, so it works where neither display variable is
    // set.
    if (options.headless) return std::make_unique<HeadlessSession>(options, setup, err);
    if (!displayInEnvironment()) {
        err << "colourflight: no display (neither DISPLAY nor WAYLAND_DISPLAY is set)" << kNoWindowAdvice << '\n';
        return nullptr;
    }
    WindowSessionOptions window;
    window.windowed.window.vsync = options.vsync;
    window.windowed.settingsFile = defaultSettingsFile();
    std::string error;
    std::unique_ptr<WindowSession> session = WindowSession::open(options, setup, window, error);
    if (!session) err << "colourflight: " << error << kNoWindowAdvice << '\n';
    return session;
}

}  // namespace cf::app
