// A session's reports to the online board (built where the board client is).
#include "app/board_reports.h"

#ifdef CF_BOARD_CLIENT

#include <charconv>
#include <sstream>

#include "app/recording.h"
#include "board_client/board_client.h"
#include "engine/loop/engine.h"
#include "platform/scene_manager.h"
#include "state/game_session.h"

namespace cf::app {

namespace {

// The points total the run's save logs, before and after.
std::optional<std::int64_t> numberAfter(std::string_view line, std::string_view prefix) {
    if (!line.starts_with(prefix)) return std::nullopt;
    line.remove_prefix(prefix.size());
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), value);
    if (error != std::errc{} || end != line.data() + line.size()) return std::nullopt;
    return value;
}

constexpr std::string_view kScoreBefore = "Score before= ";
constexpr std::string_view kScoreAfter = "Score after= ";
constexpr std::string_view kChestBonus = "REeward score buttonclose : ";

}  // namespace

BoardReports::BoardReports(Engine& engine, const CommonOptions& options, board::BoardClient& board)
    : engine_(engine), options_(options), board_(board), recorder_(engine, startingPoint(options, std::nullopt)) {
    recorder_.setFrameWatcher([this] { atFrameStart(); });
}

void BoardReports::noteLogLine(std::string_view line) {
    if (const Scene* scene = engine_.scenes().activeScene(); scene != loggingScene_) {
        loggingScene_ = scene;
        sinceSceneChange_ = {};
    }
    sinceSceneChange_.add(line);
    if (const auto bonus = numberAfter(line, kChestBonus)) board_.queueChest(static_cast<int>(*bonus));
    if (!run_) return;
    run_->log.add(line);
    run_->watch.see(line);
    if (const auto before = numberAfter(line, kScoreBefore)) run_->before = before;
    if (const auto after = numberAfter(line, kScoreAfter)) run_->after = after;
}

void BoardReports::atFrameStart() {
    if (run_ && run_->after) reportRun();  // the save's frame has ended
    const Scene* scene = engine_.scenes().activeScene();
    if (scene != lastScene_ && engine_.scenes().activeSceneName() == "Gameplay") startRun();
    if (scene != lastScene_ && engine_.scenes().activeSceneName() != "Gameplay") run_.reset();
    lastScene_ = scene;
    // Only the frames of a run in progress are kept, and the last one (a run's
    // scene loads at the end of a frame, which its recording begins with).
    const std::size_t recorded = recorder_.framesRecorded();
    const std::size_t keepFrom = run_ ? run_->firstFrame : (recorded > 0 ? recorded - 1 : 0);
    if (keepFrom > 0) {
        recorder_.dropFramesBefore(keepFrom);
        if (run_) run_->firstFrame = 0;
    }
}

void BoardReports::startRun() {
    const game::GameSession& values = game::session(engine_.runtime());
    if (!values.script || recorder_.framesRecorded() == 0) {
        run_.reset();
        return;
    }
    Run run;
    run.firstFrame = recorder_.framesRecorded();
    run.opening = recorder_.frame(run.firstFrame - 1);
    run.opening.events.clear();
    // A playback starts with this frame and a fresh frame clock: lasting as long as
    // the physics time the game had left over makes the run's steps fall as they fell.
    run.opening.realSeconds = engine_.physicsTimePending();
    const game::ShowroomPick& pick = values.script.pick();
    run.start = startingPoint(options_, game::RunChoice{values.selectlevel, pick.indexShips, pick.indexcolor});
    run.start.screenSize = engine_.input().screenSize();
    run.start.pixelsPerPoint = engine_.input().pixelsPerPoint();
    run.start.store = engine_.store().entries();
    if (loggingScene_ == engine_.scenes().activeScene()) run.log = sinceSceneChange_;
    run_ = std::move(run);
}

void BoardReports::reportRun() {
    Run run = std::move(*run_);
    run_.reset();
    if (!run.before || run.watch.end() == RunEnd::None) return;
    replay::Replay replay;
    replay.start = run.start;
    replay.frames.push_back(run.opening);
    for (std::size_t i = run.firstFrame; i < recorder_.framesRecorded(); ++i)
        replay.frames.push_back(recorder_.frame(i));
    replay.result.outcome = runEndWord(run.watch.end());
    replay.result.points = engine_.store().getInt("Mainscore");
    replay.result.store = engine_.store().entries();
    replay.result.logCount = run.log.count;
    replay.result.logDigest = run.log.digest;
    std::ostringstream text;
    replay::writeReplay(text, replay);
    board::RunClaim claim{run.start.level, run.start.ship, run.start.colour, *run.after - *run.before,
                          replay.result.outcome};
    board_.queueRun(claim, text.str());
}

}  // namespace cf::app

#endif  // CF_BOARD_CLIENT
