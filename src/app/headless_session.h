#pragma once
// The session without a window: a fixed frame time (--fixed-dt, default 1/60 s), a
// wall clock that starts at the real local time and moves with the frames, no sound
// device; the log to the data folder's log file (app/log_file.h; none on a store
// the caller gives). Ctrl+C and SIGTERM are caught while it lives and end it after
// the frame they arrive in.
#include <iosfwd>
#include <memory>

#include "app/exit_signals.h"
#include "app/log_file.h"
#include "app/session.h"
#include "engine/device/store_notice.h"
#include "engine/headless/headless_game.h"
#include "platform/log.h"

namespace cf::app {

class HeadlessSession final : public Session {
public:
    HeadlessSession(const CommonOptions& options, const SessionSetup& setup, std::ostream& err);
    ~HeadlessSession() override;

    bool step() override;
    std::string finish() override { return flushAndSave(); }
    bool interrupted() const override { return signals_.received() != 0; }
    int interruptionExitCode() const override { return signals_.exitCode(); }
    bool windowed() const override { return false; }

    HeadlessGame& game() { return *game_; }

private:
    LogOutput output_;  // the data folder's log file, and stderr; outlives every log below
    Log storeLog_;      // must outlive the store
    std::unique_ptr<HeadlessGame> game_;
    ExitSignals signals_;
};

}  // namespace cf::app
