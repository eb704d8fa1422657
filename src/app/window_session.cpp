// A command's session in the game's window.
#include "app/window_session.h"

#include <cmath>
#include <ctime>
#include <system_error>
#include <vector>

#include "app/run_phase.h"
#include "app/settings_file.h"
#include "engine/gl/png_writer.h"
#include "engine/sdl/sdl_audio.h"
#include "engine/sdl/sdl_game_loop.h"
#include "engine/store/private_folder.h"
#include "platform/game_time.h"
#include "scenes/pause_request.h"

namespace cf::app {
namespace {

// Runs a session in a real window. Opening builds the windowed game, settles which clock mode
// applies, hands the frame loop its callbacks and only then begins the session. After that each
// step sets the wall clock where the mode calls for it and has the loop run one frame. The
// callbacks refer back to the session and its engine, so the loop must not outlive either.
constexpr double kStillFrameSeconds = 1.0 / 60.0;

// F12: the frame just drawn, before the swap, into the data folder's screenshots.
void saveScreenshot(WindowedGame& game, const std::filesystem::path& dataDir) {
    Log& log = game.engine().log();
    const std::filesystem::path folder = dataDir / "screenshots";
    std::error_code ec;
    // A failure here or in the write is only logged, so the game plays on without the picture.
    if (!createPrivateFolders(folder, ec)) {
        log.write("screenshot: cannot make the folder " + folder.string() + ": " + ec.message());
        return;
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const std::filesystem::path path = nextScreenshotPath(folder, local);
    int width = 0, height = 0;
    const std::vector<std::uint8_t> pixels = game.renderer().readPixels(width, height);
    std::string error;
    if (writePng(path, width, height, pixels, &error, PngTarget::New)) {
        log.write("Screenshot saved to " + path.string());
    } else {
        log.write(error);
    }
}

}  // namespace

std::unique_ptr<WindowSession> WindowSession::open(const CommonOptions& options, const SessionSetup& setup,
                                                   const WindowSessionOptions& window, std::string& error) {
    WindowedGameOptions windowed = window.windowed;
    windowed.store = setup.store;
    windowed.runStats = setup.runStats;
    ClockMode mode = clockModeFor(options, setup, window.stillFrames);
    // A clock of the caller's, with nothing else to move it, follows the system's.
    if (mode == ClockMode::System && windowed.manualClock) mode = ClockMode::SystemEachFrame;
    // Every mode but the system's own moves a clock of the session's.
    windowed.manualClock = mode != ClockMode::System;
    std::unique_ptr<WindowedGame> game = WindowedGame::open(options, windowed, error);
    if (!game) return nullptr;

    std::unique_ptr<WindowSession> session(new WindowSession());
    // The callbacks below capture this reference to the heap object, which stays valid when the
    // unique_ptr is returned; the local pointer itself would not.
    WindowSession& self = *session;
    self.game_ = std::move(game);
    self.clockMode_ = mode;
    // The manual clock exists here because every mode but System asked for one above.
    if (mode == ClockMode::FixedFrames) {
        self.stillSeconds_ = options.fixedDt.value_or(kStillFrameSeconds);
        self.startTicks_ = self.game_->manualClock()->nowTicks();
    }
    Engine& engine = self.game_->engine();
    LoopOptions loop;
    loop.onResize = [&self](int width, int height) { self.game_->renderer().setViewport(width, height); };
    loop.afterFrame = [&self, &engine] {
        engine.audio().update();
        self.afterFrame();
    };
    // The folder is copied into the callback, since `options` is only borrowed for this call.
    loop.onScreenshot = [&self, dataDir = options.dataDir] { saveScreenshot(*self.game_, dataDir); };
    loop.onPauseRequest = [&engine] { game::pauseLiveRun(engine.runtime()); };
    loop.framePhase = [&engine] { return framePhase(engine.runtime()); };
    loop.ignorePlayerInput = setup.ignorePlayerInput || window.stillFrames;
    // The player's saved vsync setting is not part of this: WindowedGame::open applies it to its
    // own copy of the window options.
    loop.vsyncAllowed = options.vsync && windowed.window.vsync;
    loop.present = !window.stillFrames;
    self.loop_ = std::make_unique<SdlFrameLoop>(engine, self.game_->window(), std::move(loop));
    self.useLogOutput(self.game_->logOutput());
    self.begin(engine, options, setup, nullptr);  // the window installed the game as it opened
    return session;
}

WindowSession::~WindowSession() {
    // The base class is destroyed after game_, which owns the engine, so it has to let go while
    // the engine still exists.
    releaseEngine();
    loop_.reset();  // before the engine and the window it reads
}

bool WindowSession::step() {
    ManualClock* clock = game_->manualClock();
    // A recorded frame overrides the clock mode, supplying both the wall time and the frame's
    // length.
    if (const auto frame = takeRecordedFrame()) {
        clock->set(frame->wallTicks);
        return loop_->frame(frame->realSeconds);
    }
    switch (clockMode_) {
        case ClockMode::FixedFrames:
            // From the running total, so that many frames do not drift off whole ticks.
            ++stillFrames_;
            // At the default 1/60 s, frame 60 lands one second past startTicks_, with a single
            // rounding instead of sixty added up.
            clock->set(startTicks_ + std::llround(static_cast<double>(stillFrames_) * stillSeconds_ * kTicksPerSecond));
            return loop_->frame(stillSeconds_);
        case ClockMode::SystemEachFrame:
            // Read once per frame, so everything in the frame sees the same wall time.
            clock->set(SystemClock().nowTicks());
            return loop_->frame();
        case ClockMode::Recorded:
        case ClockMode::System:
            break;
    }
    return loop_->frame();
}

}  // namespace cf::app
