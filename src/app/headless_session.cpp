// A command's session without a window.
#include "app/headless_session.h"

#include <ostream>

#include "app/game_composition.h"

namespace cf::app {

HeadlessSession::HeadlessSession(const CommonOptions& options, const SessionSetup& setup, std::ostream& err)
    // A session on a store of its own (a replay's, a level check's) keeps no log in the data folder.
    : output_(setup.store ? std::filesystem::path{} : options.dataDir, options.verbose, err),
      dataFolderStore_(!setup.store) {
    useLogOutput(output_);
    storeLog_.setSink(output_.problemSink());
    HeadlessOptions headless;
    headless.frameSeconds = options.fixedDt.value_or(headless.frameSeconds);
    // The wall clock starts at the real local time and moves with the frames (a
    // replay sets it from its recording every frame).
    headless.startTicks = SystemClock().nowTicks();
    EngineConfig services;
    // Headless there is no clipboard: a share copies nothing.
    CompositionChoices choices;
    choices.store = setup.store ? setup.store() : nullptr;
    choices.runStats = setup.runStats ? setup.runStats() : nullptr;
    GameComposition composition(services, options, std::move(choices), storeLog_);
    game_ = std::make_unique<HeadlessGame>(std::move(headless), std::move(services));
    begin(game_->engine(), options, setup, &composition);
}

HeadlessSession::~HeadlessSession() { releaseEngine(); }

void HeadlessSession::setNextFrame(double realSeconds, std::int64_t wallTicks) {
    next_ = RecordedFrame{realSeconds, wallTicks};
}

bool HeadlessSession::step() {
    if (interrupted()) return false;
    if (next_) {
        game_->stepRecorded(next_->realSeconds, next_->wallTicks);
        next_.reset();
    } else {
        game_->step();
    }
    if (dataFolderStore_) storeNotice_.update(game_->engine().runtime(), game_->engine().store());
    return true;
}

}  // namespace cf::app
