#pragma once
// A headless game for one command's session: the store (the data folder's, or
// one the caller gives), the game installed, its log to the data folder's log file
// (app/log_file.h; none on a store the caller gives) and to a run watch, the
// recording when --record is given, and Ctrl+C / SIGTERM caught while it lives.
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "app/exit_signals.h"
#include "app/log_fan_out.h"
#include "app/log_file.h"
#include "app/options.h"
#include "app/recording.h"
#include "app/run_command.h"
#include "app/run_watch.h"
#include "engine/headless/headless_game.h"
#include "engine/services/store_notice.h"
#include "platform/kv_store.h"
#include "platform/log.h"

namespace cf::app {

class HeadlessSession {
public:
    // `run`: the run the session starts with (as the recording notes it), or the menu.
    // `store`: empty for the data folder's store.
    HeadlessSession(const CommonOptions& options, std::ostream& err, const std::optional<RunRequest>& run,
                    std::unique_ptr<KeyValueStore> store = nullptr);
    ~HeadlessSession();

    HeadlessGame& game() { return *game_; }
    Engine& engine() { return game_->engine(); }
    const RunWatch& watch() const { return watch_; }
    LogFanOut& log() { return log_; }

    // One frame, then the notice that progress cannot be saved when that is so (on
    // the data folder's store only). False once Ctrl+C or SIGTERM asked the program
    // to end: the caller stops and finishes.
    bool step();
    bool interrupted() const { return signals_.received() != 0; }
    int interruptionExitCode() const { return signals_.exitCode(); }

    // Flushes the store and writes the recording; "" or the line saying what could not be kept.
    std::string finish();

private:
    LogOutput output_;  // the data folder's log file, and stderr; outlives every log below
    Log storeLog_;
    std::unique_ptr<HeadlessGame> game_;
    LogFanOut log_;
    RunWatch watch_;
    std::unique_ptr<SessionRecording> recording_;
    bool ownStore_ = false;  // given by the caller: no notice about the data folder
    ExitSignals signals_;
    StoreNotice storeNotice_;
};

}  // namespace cf::app
