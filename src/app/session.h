#pragma once
// A running game, as every command drives it: open a session, call step() once per
// frame until it says to stop (or the command has seen enough), then finish().
// The loop is the caller's: a terminal command loops on step() itself, a host that
// calls back once per display frame (a browser) calls step() from its callback.
// step() never waits for anything but the frame's own work and the display.
//
// Two kinds: in the game's window (SDL's events, real time, the GL renderer, the
// sound device, the swap) and headless (a fixed frame time, no window or sound,
// Ctrl+C and SIGTERM caught). Both are composed the same way (GameComposition).
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/log_fan_out.h"
#include "app/log_file.h"
#include "app/options.h"
#include "app/run_watch.h"
#include "engine/device/store_notice.h"
#include "engine/loop/engine.h"
#include "platform/kv_store.h"
#include "platform/math.h"
#include "platform/run_stats.h"
#include "replay/replay_file.h"
#include "scenes/game_install.h"

namespace cf::app {

struct SessionSetup {
    // The scene the session opens on: the main menu, the run in `run` launched as
    // the menu would launch it, or none (the caller loads one: a pilot's walk).
    enum class Opening { Mainmenu, Run, ByCaller };
    Opening opening = Opening::Mainmenu;
    game::RunChoice run;
    // The store to play on instead of the data folder's (a replay's recorded
    // progress, a fresh one in memory); empty: the data folder's. Only on the data
    // folder's store does the player get told that progress cannot be saved.
    std::function<std::unique_ptr<KeyValueStore>()> store;
    // The run records to use with that store (a screenshot's copy); empty: those
    // beside the store's file when it keeps one, else in memory.
    std::function<std::unique_ptr<RunStats>()> runStats;
    bool practice = false;                // the run opens as a practice (checkpoints, nothing saved)
    bool ignorePlayerInput = false;       // a pilot or a replay plays (the window's input is not the game's)
    bool recordedFrames = false;          // every step() gets its frame's time from setNextFrame (a replay)
    std::optional<Vec2> screenSize;       // the input's screen, pixels, before the first frame (a replay's)
    std::optional<float> pixelsPerPoint;  // with it, the input's pixels per point (a replay's)
    // Sees every game line from the first scene's launch on (a replay's digest of the log).
    std::function<void(std::string_view)> logWatcher;
};

// How a session's frames get their real time and the wall clock its reading,
// decided once as it opens. A frame given by setNextFrame runs with its own time
// and clock in every mode.
enum class ClockMode {
    Recorded,         // every frame from setNextFrame (a replay)
    FixedFrames,      // a fixed frame time (--fixed-dt), the wall clock moving with the frames
    SystemEachFrame,  // real time; the system clock read once a frame, so a recording can keep it
    System,           // real time and the system clock
};
// `fixedFrames`: the session runs frames of a fixed time when none is given
// (headless, or a window's still frames).
ClockMode clockModeFor(const CommonOptions& options, const SessionSetup& setup, bool fixedFrames);

class Session {
public:
    virtual ~Session();

    // Runs exactly one frame. False, with no frame run, once the session is over:
    // the window was closed, or Ctrl+C / SIGTERM asked the program to end.
    virtual bool step() = 0;
    // The next step() runs with this real time and wall clock (a recorded frame).
    void setNextFrame(double realSeconds, std::int64_t wallTicks) { nextFrame_ = {realSeconds, wallTicks, {}}; }
    // Flushes the store and writes the recording (--record); "" or the one line
    // saying what could not be kept. Call once, after the last step().
    virtual std::string finish() = 0;
    // Whether a signal ended the session, and the exit code it asks for (128 + its number).
    virtual bool interrupted() const = 0;
    virtual int interruptionExitCode() const = 0;
    virtual bool windowed() const = 0;

    Engine& engine() { return *engine_; }
    const RunWatch& watch() const { return watch_; }
    LogFanOut& log() { return log_; }

protected:
    Session();
    // Once the subclass has made the engine: the game's lines to the fan-out (err,
    // the run watch, the recording), the game installed when `composition` is given
    // (a window's is installed as it opens), the recording started, the first scene.
    void begin(Engine& engine, const CommonOptions& options, const SessionSetup& setup,
               class GameComposition* composition);
    // Where the game's log lines go (the log file, stderr with --verbose); set before begin().
    void useLogOutput(LogOutput& output) { output_ = &output; }
    // Flushes the store, then writes the recording; "" or what could not be kept.
    std::string flushAndSave();
    // Before the subclass lets its engine go: the recording stops listening to it.
    void releaseEngine();
    // The parts of the progress that could not be kept (run records, leaderboard
    // scores, settings) though the points were, as one line; "" when none.
    std::string unkeptProgress() const;
    // The frame setNextFrame gave for this step, once; empty when none was given.
    std::optional<replay::RecordedFrame> takeRecordedFrame() { return std::exchange(nextFrame_, std::nullopt); }
    // After every frame: the notice about unsaved progress, on the player's own store only.
    void afterFrame();

private:
    Engine* engine_ = nullptr;
    LogOutput* output_ = nullptr;
    LogFanOut log_;
    RunWatch watch_;
    std::unique_ptr<class SessionRecording> recording_;
    std::unique_ptr<class BoardReports> boardReports_;  // a session on the online board
    std::optional<replay::RecordedFrame> nextFrame_;
    bool dataFolderStore_ = true;  // no store was given: the data folder's
    StoreNotice storeNotice_;
};

// A window session without --headless, a headless one with it. Null when the
// window cannot open (no display, no GL): the line saying why is written to `err`.
// The game's log goes to the data folder's log file (and with --verbose to `err`),
// the problems of the store, the sound device and the settings to both.
std::unique_ptr<Session> openSession(const CommonOptions& options, const SessionSetup& setup, std::ostream& err);

}  // namespace cf::app
