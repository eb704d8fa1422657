// A scene drawn for a fixed number of frames in a hidden window, saved as a PNG.
#include "app/screenshot_command.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string_view>
#include <system_error>
#include <utility>

#include "app/pilot_feel.h"
#include "app/progress_copy.h"
#include "app/window_session.h"
#include "engine/gl/png_writer.h"
#include "engine/store/regular_file.h"
#include "menu/_MENU.h"
#include "pilot/pilot.h"
#include "platform/game_object.h"
#include "platform/player_settings.h"
#include "platform/runtime.h"
#include "platform/scene_manager.h"
#include "platform/ui.h"
#include "state/game_session.h"

namespace cf::app {
namespace {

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

ScreenshotRequestParse parseScreenshotRequest(const GivenOptions& given, const std::vector<std::string>& words) {
    ScreenshotRequestParse parse;
    ScreenshotRequest& request = parse.request;
    request.colourAssist = given.has(Option::ColourAssist);
    request.pilot = given.has(Option::Pilot);
    request.practice = given.has(Option::Practice);
    const auto fail = [&parse](std::string error) {
        parse.error = std::move(error);
        return parse;
    };
    if (words.empty() || words.front().empty()) return fail("'screenshot' expects FILE, the PNG to write");
    if (words.size() > 1) return fail("'screenshot' got an unexpected argument '" + words[1] + "'");
    request.file = words.front();
    if (const std::optional<std::string>& window = given[Option::Window]) {
        int width = 0, height = 0;
        char x = 0, rest = 0;
        if (std::sscanf(window->c_str(), "%d%c%d%c", &width, &x, &height, &rest) != 3 || x != 'x' || width < 200 ||
            width > 4096 || height < 200 || height > 4096)
            return fail(badOptionValue(Option::Window, *window));
        request.width = width;
        request.height = height;
    }

    if (const std::optional<std::string>& scene = given[Option::Scene]) {
        if (*scene == "mainmenu") {
            request.scene = ScreenshotRequest::Scene::Mainmenu;
        } else if (*scene != "gameplay") {
            return fail(badOptionValue(Option::Scene, *scene));
        }
    }
    const bool menu = request.scene == ScreenshotRequest::Scene::Mainmenu;
    if (const std::optional<std::string>& screen = given[Option::Screen]) {
        if (!isScreen(*screen)) return fail(badOptionValue(Option::Screen, *screen));
        if (!menu) return fail("--screen is only for --scene mainmenu");
        request.screen = screen;
    }
    if (menu) {
        // The menu opens on its own ship, colour and level page.
        for (const Option runOnly : {Option::Level, Option::Ship, Option::Colour}) {
            if (given.has(runOnly)) return fail(std::string(optionRow(runOnly).name) + " is only for --scene gameplay");
        }
        return parse;
    }
    parse.error = readRunChoice(given, request.run);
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
void showMenuScreen(const SceneManager& scenes, game::_MENU& menu, const std::string& screen) {
    if (screen == "start") return;
    clickNamed(scenes, "btnNotNow");
    if (screen == "showroom" || screen == "colours" || screen == "levels") menu.ButtonClick_Play();
    if (screen == "colours") menu.btnshipcolorchange();
    if (screen == "levels") menu.btnnextselectionship();  // the first ship is always open
    if (screen == "settings") clickNamed(scenes, "btnSettings");
    if (screen == "reset") clickNamed(scenes, "btnResetProgress");
    const std::pair<std::string_view, std::string_view> panels[] = {
        {"share", "sharingpanel"},       {"unlock", "rewardforunlockpanel"}, {"offer", "rewardpanel"},
        {"trial", "rewardedscenestart"}, {"bonus", "rewardesdscorepanel"},   {"pause", "gopauseMEnu"}};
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
    WindowSessionOptions window;
    window.windowed.window.width = request.width;
    window.windowed.window.height = request.height;
    window.windowed.window.hidden = true;
    window.windowed.window.vsync = false;  // nothing is shown; frames need not wait for a display
    window.windowed.manualClock = true;
    window.windowed.sound = false;
    window.stillFrames = true;
    SessionSetup setup;
    // Drawn from a copy of the progress: a screenshot is no menu start or run of the player's.
    Log copyLog;
    setup.store = [&] { return progressCopy(options.dataDir, copyLog); };
    setup.runStats = [&] { return runRecordsCopy(options.dataDir, copyLog); };
    if (request.scene == ScreenshotRequest::Scene::Gameplay) {
        setup.opening = SessionSetup::Opening::Run;
        setup.run = request.run;
        setup.practice = request.practice;
    }
    std::string error;
    const std::unique_ptr<WindowSession> session = WindowSession::open(options, setup, window, error);
    if (!session) {
        err << "colourflight: cannot take a screenshot: " << error << '\n';
        return 1;
    }
    if (request.colourAssist) {  // the window's settings are this process's own: nothing is written
        PlayerSettingsService& settings = session->game().engine().runtime().settings();
        PlayerSettings assisted = settings.current();
        assisted.colourAssist = true;
        settings.change(assisted);
    }
    std::unique_ptr<pilot::Pilot> flying;
    if (request.pilot && request.scene == ScreenshotRequest::Scene::Gameplay) {
        pilot::PilotPlan plan;
        plan.level = request.run.level;
        plan.ship = request.run.ship;
        plan.colour = request.run.colour;
        plan.throughMenu = false;
        flying = std::make_unique<pilot::Pilot>(session->engine(), plan, pilotFeel());
    }
    const long frames = options.frames.value_or(kScreenshotFrames);
    for (long frame = 1; frame <= frames && (!flying || (flying->act(), true)) && session->step(); ++frame) {
        // The menu's screens are reached as a player reaches them, once its first frame ran.
        if (frame == 2 && request.screen)
            if (const game::MenuScript& menu = game::session(session->engine().runtime()).script)
                showMenuScreen(session->engine().scenes(), *menu, *request.screen);
    }

    int width = 0, height = 0;
    const std::vector<std::uint8_t> pixels = session->game().renderer().readPixels(width, height);
    if (!writePng(request.file, width, height, pixels, &error)) {
        err << "colourflight: " << error << '\n';
        return 1;
    }
    session->finish();  // the copy goes with the session: the saved progress stays as it was
    return 0;
}

}  // namespace cf::app
