// A scene drawn for a fixed number of frames in a hidden window, saved as a PNG.
#include "app/screenshot_command.h"

#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string_view>
#include <system_error>
#include <utility>

#include "app/progress_copy.h"
#include "app/windowed_game.h"
#include "engine/sdl/png_writer.h"
#include "engine/store/regular_file.h"
#include "platform/game_object.h"
#include "platform/kv_store.h"
#include "platform/scene_manager.h"
#include "platform/ui.h"
#include "scenes/game_install.h"
#include "scenes/gameplay_scene.h"
#include "menu/_MENU.h"
#include "scenes/menu_scene.h"

namespace cf::app {
namespace {

constexpr double kDefaultFrameSeconds = 1.0 / 60.0;

// "start" is the start screen as a first start shows it, the rating question over
// it; the others answer that question first.
constexpr std::string_view kScreens[] = {"start", "title",  "showroom", "colours", "levels", "settings", "reset",
                                         "share", "unlock", "offer",    "trial",   "bonus",  "pause"};

bool isScreen(std::string_view name) {
    for (const std::string_view screen : kScreens)
        if (screen == name) return true;
    return false;
}

// SDL's offscreen driver draws with Mesa's llvmpipe and needs no server; a driver
// asked for by name is left alone.
void useOffscreenWithoutDisplay() {
    if (!displayInEnvironment()) setenv("SDL_VIDEODRIVER", "offscreen", 1);
}

// Why FILE surely cannot be written, found before anything is drawn or stored;
// empty when it may be (the write itself has the last word).
std::string unwritable(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        return "png " + file.string() + ": " + folder.string() + " is not a folder";
    }
    if (std::filesystem::is_directory(file, ec)) return "png " + file.string() + ": is a folder";
    return {};
}

}  // namespace

ScreenshotRequestParse parseScreenshotRequest(const RunArguments& arguments, const std::vector<std::string>& words) {
    ScreenshotRequestParse parse;
    ScreenshotRequest& request = parse.request;
    const auto fail = [&parse](std::string error) {
        parse.error = std::move(error);
        return parse;
    };
    if (!arguments.error.empty()) return fail(arguments.error);
    if (words.empty() || words.front().empty()) return fail("'screenshot' expects FILE, the PNG to write");
    if (words.size() > 1) return fail("'screenshot' got an unexpected argument '" + words[1] + "'");
    request.file = words.front();

    if (arguments.scene) {
        if (*arguments.scene == "mainmenu") {
            request.scene = ScreenshotRequest::Scene::Mainmenu;
        } else if (*arguments.scene != "gameplay") {
            return fail(badRunOptionValue("--scene", *arguments.scene));
        }
    }
    const bool menu = request.scene == ScreenshotRequest::Scene::Mainmenu;
    if (arguments.screen) {
        if (!isScreen(*arguments.screen)) return fail(badRunOptionValue("--screen", *arguments.screen));
        if (!menu) return fail("--screen is only for --scene mainmenu");
        request.screen = arguments.screen;
    }
    if (menu) {
        // The menu opens on its own ship, colour and level page.
        const std::pair<const char*, const std::optional<std::string>*> runOnly[] = {
            {"--level", &arguments.level}, {"--ship", &arguments.ship}, {"--colour", &arguments.colour}};
        for (const auto& [name, value] : runOnly) {
            if (*value) return fail(std::string(name) + " is only for --scene gameplay");
        }
        return parse;
    }
    parse.error = readRunValues(arguments, request.run);
    return parse;
}

namespace {

GameObject* findNamed(const SceneManager& scenes, std::string_view name) {
    for (GameObject* object : scenes.liveObjects())
        if (object->name() == name) return object;
    return nullptr;
}

void clickNamed(const SceneManager& scenes, std::string_view name) {
    if (GameObject* object = findNamed(scenes, name))
        if (auto* button = object->getComponent<Button>()) button->onClick.raise();
}

// Moves the menu from its start screen to `screen` through its own buttons'
// operations; a panel is shown over the start screen as its opener would show it.
void showMenuScreen(const SceneManager& scenes, const std::string& screen) {
    game::_MENU& menu = *game::_MENU::script;
    if (screen == "start") return;
    clickNamed(scenes, "btnNotNow");
    if (screen == "showroom" || screen == "colours" || screen == "levels") menu.ButtonClick_Play();
    if (screen == "colours") menu.btnshipcolorchange();
    if (screen == "levels") menu.btnnextselectionship();  // the first ship is always open
    if (screen == "settings") clickNamed(scenes, "btnSettings");
    if (screen == "reset") clickNamed(scenes, "btnResetProgress");
    const std::pair<std::string_view, std::string_view> panels[] = {
        {"share", "sharingpanel"}, {"unlock", "rewardforunlockpanel"}, {"offer", "rewardpanel"},
        {"trial", "rewardedscenestart"}, {"bonus", "rewardesdscorepanel"}, {"pause", "gopauseMEnu"}};
    for (const auto& [name, panel] : panels)
        if (screen == name)
            if (GameObject* object = findNamed(scenes, panel)) object->setActive(true);
}

}  // namespace

int runScreenshotCommand(const ScreenshotRequest& request, const CommonOptions& options, std::ostream& err) {
    if (options.record) {
        err << "colourflight: --record is not available in this build\n";
        return 1;
    }
    if (const std::string reason = unwritable(request.file); !reason.empty()) {
        err << "colourflight: " << reason << '\n';
        return 1;
    }
    // A FIFO or a device at FILE is bad usage, not a failure to write.
    if (const std::string why = whyNotWritableFile(request.file); !why.empty()) {
        err << "colourflight: png " << request.file.string() << ": " << why << '\n';
        return 2;
    }
    useOffscreenWithoutDisplay();
    WindowedGameOptions windowed;
    windowed.window.width = kScreenshotWidth;
    windowed.window.height = kScreenshotHeight;
    windowed.window.hidden = true;
    windowed.window.vsync = false;  // nothing is shown; frames need not wait for a display
    windowed.manualClock = true;
    windowed.sound = false;
    // Drawn from a copy of the progress: a screenshot is no menu start or run of the player's.
    Log copyLog;
    windowed.store = [&] { return progressCopy(options.dataDir, copyLog); };
    windowed.runStats = [&] { return runRecordsCopy(options.dataDir, copyLog); };
    std::string error;
    const std::unique_ptr<WindowedGame> game = WindowedGame::open(options, windowed, error);
    if (!game) {
        err << "colourflight: cannot take a screenshot: " << error << '\n';
        return 1;
    }
    Engine& engine = game->engine();
    if (request.scene == ScreenshotRequest::Scene::Gameplay) {
        game::prepareRun(request.run.level, request.run.ship, request.run.colour);
        engine.scenes().loadScene(game::kGameplayBuildIndex);
    } else {
        engine.scenes().loadScene(game::kMainmenuBuildIndex);
    }

    const double frameSeconds = options.fixedDt.value_or(kDefaultFrameSeconds);
    const long frames = options.frames.value_or(kScreenshotFrames);
    ManualClock& clock = *game->manualClock();
    const std::int64_t startTicks = clock.nowTicks();
    // Every frame draws into the back buffer, never swapped: nothing is shown, and
    // the last frame stays there to be read.
    for (long frame = 1; frame <= frames; ++frame) {
        // From the running total, so that many frames do not drift off whole ticks.
        clock.set(startTicks + std::llround(static_cast<double>(frame) * frameSeconds * kTicksPerSecond));
        engine.frame(frameSeconds);
        // The menu's screens are reached as a player reaches them, once its first frame ran.
        if (frame == 2 && request.screen && game::_MENU::script) showMenuScreen(engine.scenes(), *request.screen);
    }

    int width = 0, height = 0;
    const std::vector<std::uint8_t> pixels = game->renderer().readPixels(width, height);
    if (!writePng(request.file, width, height, pixels, &error)) {
        err << "colourflight: " << error << '\n';
        return 1;
    }
    return 0;
}

}  // namespace cf::app
