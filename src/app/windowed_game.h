#pragma once
// The game in a real window: the window, its GL renderer, the sound device and
// the engine holding the game, as the window session and `screenshot` open it.
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/log_file.h"
#include "app/options.h"
#include "engine/gl/gl_renderer.h"
#include "engine/loop/engine.h"
#include "engine/sdl/alsa_messages.h"
#include "engine/sdl/sdl_window.h"
#include "platform/clock.h"
#include "platform/kv_store.h"
#include "platform/log.h"
#include "platform/run_stats.h"

namespace cf::board {
class BoardCarrier;
}

namespace cf::app {

struct WindowedGameOptions {
    WindowOptions window;
    bool manualClock = false;  // a ManualClock the caller moves, instead of the system clock
    bool sound = true;         // the sound device (silent when it cannot open); false: SilentAudio
    // The store to play on instead of the data folder's (a replay's recorded progress).
    std::function<std::unique_ptr<KeyValueStore>()> store;
    // The run records to use with it; empty: those beside the store's file, if it keeps one.
    std::function<std::unique_ptr<RunStats>()> runStats;
    // The player's settings file (FileSettings); empty: the default settings, kept for this process only.
    std::filesystem::path settingsFile;
    // Where a share's "message link" goes; empty: the clipboard (the web: the share sheet).
    std::function<void(const std::string&)> share;
    // The board of the page's own origin (the browser); null: the settings' board.
    std::shared_ptr<board::BoardCarrier> pageBoard;
};

// A window with its GL renderer and an engine holding the game (GameComposition),
// on the store in options.dataDir, with the options' seed and platform. The engine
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
    LogOutput& logOutput() { return *output_; }    // the game's log goes here

private:
    WindowedGame() = default;

    std::unique_ptr<LogOutput> output_;   // the log file and stderr; outlives every log below
    Log storeLog_;                        // problems: stderr; must outlive the store
    Log audioLog_;                        // problems: stderr; must outlive the sound device
    Log settingsLog_;                     // problems: stderr; must outlive the settings
    Log alsaLog_;                         // ALSA's own messages: the log file (stderr with --verbose)
    std::unique_ptr<AlsaMessages> alsa_;  // from before the sound device opens until after it closes
    std::unique_ptr<SdlWindow> window_;
    std::unique_ptr<Engine> engine_;
    GlRenderer* renderer_ = nullptr;
    ManualClock* clock_ = nullptr;
};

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
