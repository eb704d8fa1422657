#pragma once
// `colourflight screenshot FILE [--scene mainmenu|gameplay] [--level L] [--ship S]
// [--colour C] [--colour-assist] [--pilot] [--practice] [--frames N]`: draws a scene in a hidden 1280 x 720
// window and writes the last frame as a PNG. Deterministic: a fixed frame time (--fixed-dt, default
// 1/60 s), a wall clock that moves only with the frames, no sound device. Without
// a display or $SDL_VIDEODRIVER it draws with SDL's offscreen driver.
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/run_command.h"

namespace cf::app {

inline constexpr long kScreenshotFrames = 120;  // without --frames: two seconds at 1/60 s
inline constexpr int kScreenshotWidth = 1280;   // window size asked for, pixels
inline constexpr int kScreenshotHeight = 720;

struct ScreenshotRequest {
    enum class Scene { Mainmenu, Gameplay };
    std::filesystem::path file;  // the PNG to write
    Scene scene = Scene::Gameplay;
    RunChoice run;                      // gameplay: the run started, as `run` takes it
    std::optional<std::string> screen;  // mainmenu: a screen or panel of kScreens in screenshot_command.cpp
    bool colourAssist = false;          // drawn with the colour assist on, for this process only
    bool pilot = false;                 // gameplay: the built-in pilot flies the run meanwhile
    bool practice = false;              // gameplay: the run is a practice
    int width = kScreenshotWidth, height = kScreenshotHeight;  // the hidden window, pixels (--window)
};

struct ScreenshotRequestParse {
    ScreenshotRequest request;
    std::string error;  // one line without the program name; empty when fine
};

// `words` are the command words after "screenshot". --level, --ship and --colour
// belong to the gameplay scene, --screen to the main menu.
ScreenshotRequestParse parseScreenshotRequest(const GivenOptions& given, const std::vector<std::string>& words);

// Game and store lines go to `err`, nothing to stdout. Exit code: 0 written;
// 1 no window or GL context, --screen or --record asked for, or the PNG not written
// (one line saying why).
int runScreenshotCommand(const ScreenshotRequest& request, const CommonOptions& options, std::ostream& err);

}  // namespace cf::app
