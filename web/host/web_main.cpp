// The game in a browser page. The page (web/page/index.html, web/page/cf_pre.js) loads the
// IndexedDB folder before main runs and passes its query as arguments:
//   --platform desktop|android-sim   the profile (default desktop)
//   --pilot LEVEL                    the built-in pilot plays that level by touch (tests)
// and, when its origin has a board (web/page/cf_board.js), the player's id for it.
// main opens the game's window session on the canvas and returns; the browser then
// calls the session's step() once per animation frame. A frame never blocks: no
// waits, no threads.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/options.h"
#include "app/pilot_feel.h"
#include "app/window_session.h"
#include "engine/loop/engine.h"
#include "pilot/pilot.h"
#include "pilot/scene_view.h"
#include "platform/kv_store.h"
#include "scenes/pause_request.h"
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
    WebStorage storage{kDataDir};
    bool firstFrameTold = false;
};

WebGame* theGame = nullptr;  // the page's one game, for the browser's callbacks

void oneFrame() {
    WebGame& web = *theGame;
    if (web.pilot) web.pilot->act();
    web.session->step();  // a page is never closed by the game: no end to act on
    web.storage.syncIfChanged();
    if (!web.firstFrameTold) {
        web.firstFrameTold = true;
        EM_ASM({
            if (Module.cfFirstFrame) Module.cfFirstFrame();
        });
    }
}

struct PageOptions {
    PlatformProfile platform = PlatformProfile::Desktop;
    std::optional<int> pilotLevel;
};

PageOptions readArguments(int argc, char** argv) {
    PageOptions options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view name = argv[i], value = argv[i + 1];
        if (name == "--platform") {
            if (const auto profile = parsePlatformProfile(value)) options.platform = *profile;
        } else if (name == "--pilot") {
            const int level = std::atoi(argv[i + 1]);
            if (level >= 1 && level <= 30) options.pilotLevel = level;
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
    theGame->session->engine().store().flush();
    WebStorage::syncNow();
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

}  // namespace cf::web

int main(int argc, char** argv) {
    using namespace cf;
    const web::PageOptions page = web::readArguments(argc, argv);
    app::CommonOptions options;
    options.platform = page.platform;
    options.dataDir = web::kDataDir;
    options.verbose = true;  // the whole log in the browser console, where a developer looks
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
    windowed.pageBoard = web::PageBoard::fromPage();  // null: no board at this origin, nothing is sent
    std::string error;
    auto session = app::WindowSession::open(options, app::SessionSetup{}, window, error);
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
    if (page.pilotLevel) {
        pilot::PilotPlan plan;
        plan.level = *page.pilotLevel;
        web->pilot = std::make_unique<web::TouchPilot>(engine, plan, app::pilotFeel());
    }
    web::theGame = web;
    // 0: the browser's animation frame paces the loop; false: main returns now.
    emscripten_set_main_loop(web::oneFrame, 0, false);
    return 0;
}
