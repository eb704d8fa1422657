// A command's headless session.
#include "app/headless_session.h"

#include "platform/game_time.h"

namespace cf::app {

HeadlessSession::HeadlessSession(const CommonOptions& options, std::ostream& err, const std::optional<RunRequest>& run,
                                 std::unique_ptr<KeyValueStore> store)
    // A session on a store of its own (a replay's, a level check's) keeps no log in the data folder.
    : output_(store ? std::filesystem::path{} : options.dataDir, options.verbose, err),
      log_([this](std::string_view line) { output_.line(line); }),
      ownStore_(store != nullptr) {
    game_ = openHeadlessGame(options, storeLog_, output_.problemSink(), std::move(store));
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
