#pragma once
// The game in a real window: `play` and `run` without --headless, and the set-up
// of window, GL renderer and engine that `screenshot` shares with them.
#include <ctime>
#include <functional>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "app/options.h"
#include "app/run_command.h"
#include "engine/loop/engine.h"
#include "engine/sdl/gl_renderer.h"
#include "engine/sdl/sdl_window.h"
#include "platform/clock.h"
#include "platform/kv_store.h"
#include "platform/log.h"

namespace cf::app {

struct WindowedGameOptions {
    WindowOptions window;
    bool manualClock = false;  // a ManualClock the caller moves, instead of the system clock
    bool sound = true;         // the sound device (silent when it cannot open); false: SilentAudio
    // The store to play on instead of the data folder's (a replay's recorded progress).
    std::function<std::unique_ptr<KeyValueStore>()> store;
    // The player's settings file (FileSettings); empty: the default settings, kept for this process only.
    std::filesystem::path settingsFile;
    // Where a share's "message link" goes; empty: the clipboard (the web: the share sheet).
    std::function<void(const std::string&)> share;
};

// A window with its GL renderer and an engine holding the game (installGame), on
// the store in options.dataDir, with the options' seed and platform. The engine
// goes first when this is destroyed (its renderer owns GL objects of the window's
// context), then the window, then the logs the store and the sound device write to.
class WindowedGame {
public:
    // The window is made before the store is opened, so a failure leaves the data
    // folder untouched. On failure returns null and sets `error` to one line
    // without the program name.
    static std::unique_ptr<WindowedGame> open(const CommonOptions& options, const WindowedGameOptions& windowed,
                                              std::string& error);
    ~WindowedGame();  // flushes the store
    WindowedGame(const WindowedGame&) = delete;
    WindowedGame& operator=(const WindowedGame&) = delete;

    Engine& engine() { return *engine_; }
    GlRenderer& renderer() { return *renderer_; }  // owned by the engine
    SdlWindow& window() { return *window_; }
    ManualClock* manualClock() { return clock_; }  // null on the system clock; owned by the engine

private:
    WindowedGame() = default;

    Log storeLog_;  // stderr; must outlive the store
    Log audioLog_;  // stderr; must outlive the sound device
    Log settingsLog_;  // stderr; must outlive the settings
    std::unique_ptr<SdlWindow> window_;
    std::unique_ptr<Engine> engine_;
    GlRenderer* renderer_ = nullptr;
    ManualClock* clock_ = nullptr;
};

// What a windowed session does besides showing the game to the player.
struct WindowedSession {
    std::optional<RunRequest> start;  // the run to start as the menu would; empty: the main menu
    bool progressMustBeKept = false;  // exit 1 when the store could not keep progress in a file
    // Replaces the start above: loads the first scene itself (a pilot's walk).
    std::function<void(WindowedGame&)> begin;
    std::function<bool()> beforeFrame;  // false ends the session
    std::function<double(double measuredSeconds)> frameSeconds;
    bool ignorePlayerInput = false;  // a pilot or a replay plays
    bool manualClock = false;        // the wall clock moves only when told (a replay)
    std::function<void(std::string_view)> logWatcher;  // sees every game log line too
    std::function<void(WindowedGame&)> end;             // after the last frame, before the flush
    std::function<std::unique_ptr<KeyValueStore>()> store;  // empty: the data folder's
};

// Plays in the window until it closes, after --frames frames, or when the
// session's beforeFrame says so. F12 saves a screenshot to <data folder>/screenshots
// (see nextScreenshotPath); losing focus or a controller's Start pauses a live run
// (game::pauseLiveRun). With --record the session is recorded to that file. Without
// a display it writes one line to `err` and returns 1. Otherwise returns 0, or 1
// when the progress or the recording could not be kept.
int playWindowed(const WindowedSession& session, const CommonOptions& options, std::ostream& err);

// Whether DISPLAY, WAYLAND_DISPLAY or SDL_VIDEODRIVER is set (and not empty).
// Without any of them SDL has no display to try; its Wayland attempt would even
// print a complaint of its own, so the commands answer before asking SDL.
bool displayInEnvironment();

// The one line for a window that cannot be made, without the program name:
// SdlWindow's reason without its generic advice.
std::string windowProblem(const std::string& windowError);

// <folder>/colourflight-YYYYMMDD-HHMMSS.png for that local time, or with -2, -3, ...
// before ".png" when that file exists already.
std::filesystem::path nextScreenshotPath(const std::filesystem::path& folder, const std::tm& localTime);

}  // namespace cf::app
