#pragma once
// The session in the game's window: SDL's events, real time between frames (or a
// replay's recorded time), the GL renderer, the sound device, the swap. F12 saves
// a screenshot to <data folder>/screenshots (see nextScreenshotPath); losing focus
// or a controller's Start pauses a live run (game::pauseLiveRun). With --record
// the wall clock is read once per frame and kept in the recording.
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

#include "app/session.h"
#include "app/windowed_game.h"

namespace cf {
class SdlFrameLoop;
}

namespace cf::app {

struct WindowSessionOptions {
    WindowedGameOptions windowed;
    // Frames of a fixed time (--fixed-dt, default 1/60 s) with the wall clock moving
    // with them, drawn into the back buffer and never shown: the last one stays
    // there to be read (a screenshot).
    bool stillFrames = false;
};

class WindowSession final : public Session {
public:
    // Null when the window or its renderer cannot start; `error` then says why in one
    // line, without the program name. The data folder is left untouched then.
    static std::unique_ptr<WindowSession> open(const CommonOptions& options, const SessionSetup& setup,
                                               const WindowSessionOptions& window, std::string& error);
    ~WindowSession() override;

    bool step() override;
    std::string finish() override { return flushAndSave(); }
    // In the window SDL turns Ctrl+C and SIGTERM into its quit event: the window closes.
    bool interrupted() const override { return false; }
    int interruptionExitCode() const override { return 0; }
    bool windowed() const override { return true; }

    WindowedGame& game() { return *game_; }

private:
    WindowSession() = default;

    std::unique_ptr<WindowedGame> game_;
    std::unique_ptr<SdlFrameLoop> loop_;
    ClockMode clockMode_ = ClockMode::System;
    double stillSeconds_ = 0.0;  // FixedFrames: the frame time
    std::int64_t startTicks_ = 0;
    long stillFrames_ = 0;
};

// The window's advice when it cannot open for `play`, `run`, `autoplay` or `replay`.
inline constexpr const char* kNoWindowAdvice =
    "; play headless with --headless, or take a screenshot under Xvfb: xvfb-run -a colourflight screenshot out.png";

}  // namespace cf::app
