// A command's headless session.
#include "app/headless_session.h"

#include "platform/game_time.h"

namespace cf::app {

HeadlessSession::HeadlessSession(const CommonOptions& options, std::ostream& err, const std::optional<RunRequest>& run,
                                 std::unique_ptr<KeyValueStore> store)
    : log_(err), ownStore_(store != nullptr) {
    game_ = openHeadlessGame(options, storeLog_, [&err](std::string_view line) { err << line << '\n'; },
                             std::move(store));
    log_.add([this](std::string_view line) { watch_.see(line, game_->engine().time().time()); });
    recording_ = SessionRecording::startIf(options, game_->engine(), run);
    if (recording_) log_.add([this](std::string_view line) { recording_->noteLogLine(line); });
    game_->engine().log().setSink(log_.sink());
}

HeadlessSession::~HeadlessSession() = default;

bool HeadlessSession::step() {
    if (interrupted()) return false;
    game_->step();
    if (!ownStore_) storeNotice_.update(game_->engine().runtime(), game_->engine().store());
    return !interrupted();
}

std::string HeadlessSession::finish() {
    KeyValueStore& store = game_->engine().store();
    store.flush();
    if (!recording_) return {};
    return recording_->save(runEndWord(watch_.end()));
}

}  // namespace cf::app
