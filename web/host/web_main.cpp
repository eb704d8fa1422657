// The game in a browser page. The page (web/page/index.html, web/page/cf_pre.js) loads the
// IndexedDB folder before main runs and passes its query as arguments:
//   --platform desktop|android-sim   the profile (default desktop)
//   --controls keys|touch            the words on screen (the page says touch where
//                                    the main pointer is a finger; default: the
//                                    profile's, touch on android-sim)
//   --pilot LEVEL                    the built-in pilot plays that level by touch (tests)
//   --fixed-dt SECONDS               every frame advances the game by this time, not by
//                                    the real time between frames (tests: the pilot's
//                                    run then ends as `autoplay --headless` does)
// and, when its origin has a board (web/page/cf_board.js), the player's id for it.
// main opens the game's window session on the canvas and returns; the browser then
// calls the session's step() once per animation frame. A frame never blocks: no
// waits, no threads.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/cli_options.h"
#include "app/options.h"
#include "app/pilot_feel.h"
#include "app/window_session.h"
#include "engine/loop/engine.h"
#include "gameplay/PracticeRun.h"
#include "gameplay/RunGhost.h"
#include "pilot/scene_view.h"
#include "platform/game_object.h"
#include "platform/kv_store.h"
#include "platform/scene.h"
#include "platform/scene_manager.h"
#include "platform/ui.h"
#include "scenes/pause_request.h"
#include "services/screen_fit.h"
#include "state/build_indices.h"
#include "web/host/touch_pilot.h"
#include "web/host/web_board.h"
#include "web/host/web_share.h"
#include "web/host/web_storage.h"

namespace cf::web {
namespace {

// The IndexedDB folder the page mounts (web/page/cf_pre.js).
constexpr const char* kDataDir = "/data/colourflight";

struct WebGame {
    std::unique_ptr<app::WindowSession> session;
    std::unique_ptr<TouchPilot> pilot;
    std::unique_ptr<WebStorage> storage;  // on the session's store
    bool firstFrameTold = false;
    long frames = 0;
};

WebGame* theGame = nullptr;  // the page's one game, for the browser's callbacks

void oneFrame() {
    WebGame& web = *theGame;
    if (web.pilot) web.pilot->act(web.session->watch());
    web.session->step();  // a page is never closed by the game: no end to act on
    ++web.frames;
    web.storage->afterFrame();
    if (!web.firstFrameTold) {
        web.firstFrameTold = true;
        EM_ASM({
            if (Module.cfFirstFrame) Module.cfFirstFrame();
        });
    }
}

struct PageOptions {
    PlatformProfile platform = PlatformProfile::Desktop;
    std::optional<ControlProfile> controls;
    std::optional<int> pilotLevel;
    bool pilotPractises = false;  // the pilot switches the grid's practice on first
    std::optional<double> fixedDt;
    std::string problem;  // the first argument that cannot be used
};

PageOptions readArguments(int argc, char** argv) {
    PageOptions options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view name = argv[i], value = argv[i + 1];
        if (name == "--platform") {
            if (const auto profile = parsePlatformProfile(value)) options.platform = *profile;
        } else if (name == "--controls") {
            if (const auto controls = parseControlProfile(value))
                options.controls = *controls;
            else if (options.problem.empty())
                options.problem = "controls: " + std::string(value) + " is neither keys nor touch";
        } else if (name == "--pilot") {
            const int level = std::atoi(argv[i + 1]);
            if (level >= 1 && level <= 30) options.pilotLevel = level;
        } else if (name == "--practice") {
            options.pilotPractises = value == "1";
        } else if (name == "--fixed-dt") {
            const auto seconds = app::parseNumber<double>(value);
            if (seconds && std::isfinite(*seconds) && *seconds > 0.0 && *seconds <= 1.0)
                options.fixedDt = *seconds;
            else if (options.problem.empty())
                options.problem =
                    "fixed-dt: " + std::string(value) + " is not a number of seconds more than 0 and at most 1";
        }
    }
    return options;
}

}  // namespace

// The page is hidden (another tab, the phone's home screen) or closing: a live run
// pauses and the progress goes to IndexedDB now.
extern "C" EMSCRIPTEN_KEEPALIVE void cf_page_hidden() {
    if (!theGame) return;
    game::pauseLiveRun(theGame->session->engine().runtime());
    theGame->storage->saveNow();
}

// Whether the game is in a run (its scene, paused or not): the page offers a new
// version, and keeps the screen awake, by it.
extern "C" EMSCRIPTEN_KEEPALIVE int cf_in_run() {
    return theGame && theGame->session->engine().runtime().scenes().activeSceneName() == game::kGameplayScene ? 1 : 0;
}

namespace {

bool pressable(Engine& engine, const char* name) {
    return pilot::pressablePoint(engine, pilot::findLive(engine.scenes(), name)).has_value();
}

// A run is live while its pause button can be pressed: shown once the countdown is
// over, covered by the pause menu and the end panels.
bool runIsLive(Engine& engine) {
    return engine.runtime().scenes().activeSceneName() == game::kGameplayScene &&
           engine.runtime().time().timeScale() == 1.0f && pressable(engine, "btnpause");
}

}  // namespace

// 1 while a run is live (the page keeps the screen awake then).
extern "C" EMSCRIPTEN_KEEPALIVE int cf_run_live() { return theGame && runIsLive(theGame->session->engine()) ? 1 : 0; }

// The phone's Back: 1 when it paused a live run, 2 when the page should hand the game
// the back key (Escape: a panel closes, a screen goes back), 0 when there is nothing
// left to go back from (the start screen, nothing open) and the page may be left.
extern "C" EMSCRIPTEN_KEEPALIVE int cf_back() {
    if (!theGame) return 0;
    Engine& engine = theGame->session->engine();
    if (runIsLive(engine)) {
        game::pauseLiveRun(engine.runtime());
        return 1;
    }
    return pressable(engine, "btnPlay") ? 0 : 2;
}

// For the tests: frames run since the game started (waits count frames, not seconds).
extern "C" EMSCRIPTEN_KEEPALIVE double cf_frame_count() { return theGame ? static_cast<double>(theGame->frames) : 0.0; }

namespace {

template <typename T>
const T* inActiveScene(const char* object) {
    const Scene* scene = theGame ? theGame->session->engine().scenes().activeScene() : nullptr;
    const GameObject* found = scene ? scene->find(object) : nullptr;
    return found ? found->getComponent<T>() : nullptr;
}

}  // namespace

// For the tests: whether the ghost of the level's best run flies in the run now.
extern "C" EMSCRIPTEN_KEEPALIVE int cf_ghost_flying() {
    const auto* ghost = inActiveScene<game::GhostFlyer>("Ghost");
    return ghost && ghost->flying() ? 1 : 0;
}

// For the tests: whether the run now is a practice (checkpoints, nothing saved).
extern "C" EMSCRIPTEN_KEEPALIVE int cf_practising() {
    const auto* practice = inActiveScene<game::PracticeRun>("PracticeRun");
    return practice && practice->active() ? 1 : 0;
}

// For the tests: the line `autoplay` prints for the pilot's walk and run, once it is
// over ("" before, and without --pilot).
extern "C" EMSCRIPTEN_KEEPALIVE const char* cf_pilot_result() {
    return theGame && theGame->pilot ? theGame->pilot->result().c_str() : "";
}

// For the tests: the touch pilot's state ("none" without --pilot).
extern "C" EMSCRIPTEN_KEEPALIVE const char* cf_pilot_state() {
    static std::string state;
    state = theGame && theGame->pilot ? theGame->pilot->state() : "none";
    return state.c_str();
}

// For the tests, which tap the page as a finger would: where a press on the named
// widget lands now, as "x y" shares of the canvas from its top left; "" when it
// cannot be pressed (hidden, covered, not there). It only reads the scene.
extern "C" EMSCRIPTEN_KEEPALIVE const char* cf_widget_point(const char* name) {
    static std::string answer;
    answer.clear();
    if (!theGame) return answer.c_str();
    Engine& engine = theGame->session->engine();
    const std::optional<Vec2> point = pilot::pressablePoint(engine, pilot::findLive(engine.scenes(), name));
    const Vec2 screen = engine.input().screenSize();
    if (point && screen.x > 0 && screen.y > 0)
        answer = std::to_string(point->x / screen.x) + " " + std::to_string(1.0f - point->y / screen.y);
    return answer.c_str();
}

// For the tests: the screen as the game takes it, "SHAPE WIDTHxHEIGHT RATIO": the
// arrangement's shape, the canvas in points (CSS pixels) and the pixels per point.
extern "C" EMSCRIPTEN_KEEPALIVE const char* cf_screen() {
    static std::string answer;
    answer.clear();
    if (!theGame) return answer.c_str();
    const Input& input = theGame->session->engine().input().current();
    const Vec2 points = input.screenSizeInPoints();
    char text[96];
    std::snprintf(text, sizeof text, "%s %.0fx%.0f %g", game::screenShapeName(game::fitScreen(points).shape),
                  static_cast<double>(points.x), static_cast<double>(points.y),
                  static_cast<double>(input.pixelsPerPoint()));
    answer = text;
    return answer.c_str();
}

// For the tests, which read the words the page shows: the text of the named label,
// or of a button's caption, shown or not; "(none)" when no live object has the name.
extern "C" EMSCRIPTEN_KEEPALIVE const char* cf_widget_text(const char* name) {
    static std::string answer;
    answer = "(none)";
    if (!theGame) return answer.c_str();
    GameObject* object = pilot::findLive(theGame->session->engine().scenes(), name);
    if (!object) return answer.c_str();
    GameObject* caption = object->findChild(std::string(name) + " text");
    const Label* label = caption ? caption->getComponent<Label>() : object->getComponent<Label>();
    answer = label ? label->text : "";
    return answer.c_str();
}

}  // namespace cf::web

int main(int argc, char** argv) {
    using namespace cf;
    const web::PageOptions page = web::readArguments(argc, argv);
    app::CommonOptions options;
    options.platform = page.platform;
    options.controls = page.controls;
    options.dataDir = web::kDataDir;
    options.verbose = true;  // the whole log in the browser console, where a developer looks
    options.fixedDt = page.fixedDt;
    app::WindowSessionOptions window;
    app::WindowedGameOptions& windowed = window.windowed;
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
    if (cssWidth >= 1 && cssHeight >= 1) {
        windowed.window.width = static_cast<int>(cssWidth);
        windowed.window.height = static_cast<int>(cssHeight);
    }
    windowed.settingsFile = std::string(web::kDataDir) + "/settings.json";
    windowed.share = web::shareText;
    window.fixedFrames = page.fixedDt.has_value();
    windowed.pageBoard = web::PageBoard::fromPage();  // null: no board at this origin, nothing is sent
    app::SessionSetup setup;
    // The pilot loads the main menu itself, as `autoplay` does.
    if (page.pilotLevel) setup.opening = app::SessionSetup::Opening::ByCaller;
    std::string error = page.problem;
    auto session = error.empty() ? app::WindowSession::open(options, setup, window, error) : nullptr;
    if (!session) {
        std::fprintf(stderr, "colourflight: %s\n", error.c_str());
        EM_ASM(
            {
                if (Module.cfFailed) Module.cfFailed(UTF8ToString($0));
            },
            error.c_str());
        return 1;
    }
    auto* web = new web::WebGame();  // lives as long as the page
    web->session = std::move(session);
    Engine& engine = web->session->engine();
    web->storage = std::make_unique<web::WebStorage>(engine.store());
    if (page.pilotLevel) {
        app::AutoplayRequest request;
        request.run.level = *page.pilotLevel;
        request.practice = page.pilotPractises;
        // The page's pilot clears the level by touch, stars and all, as `autoplay` does.
        web->pilot = std::make_unique<web::TouchPilot>(engine, request, app::pilotFeel());
    }
    web::theGame = web;
    // 0: the browser's animation frame paces the loop; false: main returns now.
    emscripten_set_main_loop(web::oneFrame, 0, false);
    return 0;
}
