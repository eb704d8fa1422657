// A command's session without a window.
#include "app/headless_session.h"

#include <ostream>

#include "app/game_composition.h"

namespace cf::app {

HeadlessSession::HeadlessSession(const CommonOptions& options, const SessionSetup& setup, std::ostream& err)
    : Session(err), dataFolderStore_(!setup.store) {
    storeLog_.setSink([&err](std::string_view line) { err << line << '\n'; });
    HeadlessOptions headless;
    headless.frameSeconds = options.fixedDt.value_or(headless.frameSeconds);
    EngineConfig services;
    // Headless there is no clipboard: a share copies nothing.
    GameComposition composition(services, options, {setup.store ? setup.store() : nullptr, {}}, storeLog_);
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
