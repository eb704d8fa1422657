// A command's session without a window.
#include "app/headless_session.h"

#include <ostream>

#include "app/game_composition.h"

namespace cf::app {

HeadlessSession::HeadlessSession(const CommonOptions& options, const SessionSetup& setup, std::ostream& err)
    // A session on a store of its own (a replay's, a level check's) keeps no log in the data folder.
    : output_(setup.store ? std::filesystem::path{} : options.dataDir, options.verbose, err) {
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

// Without a recorded frame, the game's fixed frame time moves the wall clock
// (ClockMode::FixedFrames; headless has no other).
bool HeadlessSession::step() {
    if (interrupted()) return false;
    if (const auto frame = takeRecordedFrame()) {
        game_->stepRecorded(frame->realSeconds, frame->wallTicks);
    } else {
        game_->step();
    }
    afterFrame();
    return true;
}

}  // namespace cf::app
