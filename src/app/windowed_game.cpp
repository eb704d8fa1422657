// The windowed game: window, GL renderer, sound device and store around one engine.
#include "app/windowed_game.h"

#include "app/file_settings.h"
#include "app/platform_services.h"
#include "app/recording.h"
#include "app/run_watch.h"
#include "app/settings_file.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <future>
#include <iostream>
#include <ostream>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include "content/sound_library.h"
#include "engine/physics/bullet_world.h"
#include "engine/sdl/font_atlas.h"
#include "engine/sdl/png_writer.h"
#include "engine/sdl/sdl_audio.h"
#include "engine/sdl/sdl_game_loop.h"
#include "engine/services/store_notice.h"
#include "engine/store/private_folder.h"
#include "engine/store/sqlite_store.h"
#include "platform/background_work.h"
#include "platform/kv_store.h"
#include "platform/scene_manager.h"
#include "scenes/game_install.h"
#include "scenes/gameplay_scene.h"
#include "scenes/menu_scene.h"
#include "scenes/pause_request.h"

namespace cf::app {
namespace {

constexpr std::string_view kProgramPrefix = "colourflight: ";
// SdlWindow's own advice; the commands give advice that fits them instead.
constexpr std::string_view kWindowAdvice = "; try --headless, or run under xvfb-run";

constexpr const char* kNoDisplayAdvice =
    "; play headless with --headless, or take a screenshot under Xvfb: xvfb-run -a colourflight screenshot out.png";

bool hasValue(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

// The game's synthesized clips as the sound device takes them. The Pcm lives for
// the whole process; the ClipData need only last the call.
ClipProvider gameClips() {
    return [data = ClipData{}](const std::string& name) mutable -> const ClipData* {
        const game::Pcm* pcm = game::soundClip(name);
        if (!pcm) return nullptr;
        data = ClipData{pcm->sampleRate, pcm->channels, pcm->samples.data(), pcm->samples.size()};
        return &data;
    };
}

// F12: the frame just drawn, before the swap, into the data folder's screenshots.
void saveScreenshot(WindowedGame& game, const std::filesystem::path& dataDir) {
    Log& log = game.engine().log();
    const std::filesystem::path folder = dataDir / "screenshots";
    std::error_code ec;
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
    if (writePng(path, width, height, pixels, &error)) {
        log.write("Screenshot saved to " + path.string());
    } else {
        log.write(error);
    }
}

}  // namespace

std::unique_ptr<WindowedGame> WindowedGame::open(const CommonOptions& options, const WindowedGameOptions& windowed,
                                                 std::string& error) {
    std::unique_ptr<WindowedGame> game(new WindowedGame());
    // The font bakes while the window and its GL context open: both take a while.
    std::future<std::shared_ptr<const FontAtlas>> font =
        std::async(kBackgroundLaunch, [] { return std::make_shared<const FontAtlas>(); });
    std::unique_ptr<PlayerSettingsService> settings;
    if (windowed.settingsFile.empty())
        settings = std::make_unique<MemorySettings>();
    else
        settings = FileSettings::open(windowed.settingsFile, game->settingsLog_);
    WindowOptions windowOptions = windowed.window;
    windowOptions.fullscreen = windowOptions.fullscreen || settings->current().fullscreen;
    windowOptions.vsync = windowOptions.vsync && settings->current().vsync;
    WindowResult window = SdlWindow::create(windowOptions);
    if (!window.window) {
        error = windowProblem(window.error);
        return nullptr;
    }
    game->window_ = std::move(window.window);

    std::unique_ptr<GlRenderer> renderer;
    try {
        GlRendererOptions rendererOptions;
        rendererOptions.font = font.get();
        renderer = std::make_unique<GlRenderer>(rendererOptions);
    } catch (const std::runtime_error& failure) {
        error = std::string("the renderer cannot start: ") + failure.what();
        return nullptr;  // the window closes; no store was opened
    }
    const PixelSize drawable = game->window_->drawableSize();
    renderer->setViewport(drawable.width, drawable.height);
    game->renderer_ = renderer.get();

    EngineConfig config;
    config.platform = options.platform;
    config.seed = options.seed;
    config.store = windowed.store ? windowed.store() : SqliteStore::open(options.dataDir, game->storeLog_);
    config.runStats = runStatsFor(*config.store, options.dataDir, game->storeLog_);
    if (windowed.manualClock) {
        auto clock = std::make_unique<ManualClock>();
        game->clock_ = clock.get();
        config.clock = std::move(clock);
    } else {
        config.clock = std::make_unique<SystemClock>();
    }
    config.audio = windowed.sound ? SdlAudio::open(gameClips(), game->audioLog_) : std::make_unique<SilentAudio>();
    config.physics = std::make_unique<BulletWorld>();
    config.renderer = std::move(renderer);
    PlatformAds ads = adsFor(options.platform);
    config.ads = std::move(ads.service);
    PlatformNative native = nativeFor(options.platform, options.dataDir,
                                        windowed.share ? windowed.share : copyToClipboard);
    config.native = std::move(native.service);
    config.settings = std::move(settings);
    game->engine_ = std::make_unique<Engine>(std::move(config));
    attachAds(ads, *game->engine_);
    attachNative(native, *game->engine_);
    game->engine_->input().setScreenSize({static_cast<float>(drawable.width), static_cast<float>(drawable.height)});
    game::installGame(*game->engine_);
    game::startAdService();
    return game;
}

WindowedGame::~WindowedGame() {
    if (engine_) engine_->store().flush();
    engine_.reset();
}

int playWindowed(const WindowedSession& session, const CommonOptions& options, std::ostream& err) {
    if (!displayInEnvironment()) {
        err << kProgramPrefix << "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)" << kNoDisplayAdvice << '\n';
        return 1;
    }
    WindowedGameOptions windowed;
    windowed.window.vsync = options.vsync;
    // A recording needs one wall-clock reading per frame, which it keeps.
    windowed.manualClock = session.manualClock || options.record.has_value();
    windowed.store = session.store;
    windowed.settingsFile = defaultSettingsFile();
    std::string error;
    const std::unique_ptr<WindowedGame> game = WindowedGame::open(options, windowed, error);
    if (!game) {
        err << kProgramPrefix << error << kNoDisplayAdvice << '\n';
        return 1;
    }
    Engine& engine = game->engine();
    const std::unique_ptr<SessionRecording> recording = SessionRecording::startIf(options, engine, session.start);
    RunWatch watch;
    engine.log().setSink([&session, &recording, &watch](std::string_view line) {
        std::cerr << line << '\n';
        watch.see(line);
        if (session.logWatcher) session.logWatcher(line);
        if (recording) recording->noteLogLine(line);
    });
    if (session.begin) {
        session.begin(*game);
    } else if (session.start) {
        // The run the menu would launch; its menu buttons lead to the Mainmenu scene.
        game::prepareRun(session.start->level, session.start->ship, session.start->colour);
        engine.scenes().loadScene(game::kGameplayBuildIndex);
    } else {
        engine.scenes().loadScene(game::kMainmenuBuildIndex);
    }

    LoopOptions loop;
    loop.maxFrames = options.frames ? static_cast<int>(std::min<long>(*options.frames, INT_MAX)) : 0;
    loop.onResize = [&game](int width, int height) { game->renderer().setViewport(width, height); };
    StoreNotice storeNotice;
    loop.afterFrame = [&engine, &storeNotice] {
        updateAudio(engine.audio());
        storeNotice.update(engine.runtime(), engine.store());
    };
    loop.onScreenshot = [&game, &options] { saveScreenshot(*game, options.dataDir); };
    loop.onPauseRequest = [] { game::pauseLiveRun(); };
    ManualClock* clock = game->manualClock();
    const bool clockFollowsSystem = clock && !session.manualClock;
    loop.beforeFrame = [&session, clock, clockFollowsSystem] {
        if (clockFollowsSystem) clock->set(SystemClock().nowTicks());
        return !session.beforeFrame || session.beforeFrame();
    };
    loop.frameSeconds = session.frameSeconds;
    loop.ignorePlayerInput = session.ignorePlayerInput;
    loop.vsyncAllowed = options.vsync;
    const int code = runWindowed(engine, game->window(), loop);
    if (session.end) session.end(*game);

    KeyValueStore& store = engine.store();
    store.flush();
    bool kept = true;
    if (recording) {
        const std::string problem = recording->save(runEndWord(watch.end()));
        if (!problem.empty()) {
            err << kProgramPrefix << problem << '\n';
            kept = false;
        }
    }
    if (code != 0) return code;
    // The store has said why it keeps nothing.
    return (session.progressMustBeKept && !store.isPersistent()) || !kept ? 1 : 0;
}

bool displayInEnvironment() {
    return hasValue("DISPLAY") || hasValue("WAYLAND_DISPLAY") || hasValue("SDL_VIDEODRIVER");
}

std::string windowProblem(const std::string& windowError) {
    std::string_view problem = windowError;
    if (problem.starts_with(kProgramPrefix)) problem.remove_prefix(kProgramPrefix.size());
    if (problem.ends_with(kWindowAdvice)) problem.remove_suffix(kWindowAdvice.size());
    return std::string(problem);
}

std::filesystem::path nextScreenshotPath(const std::filesystem::path& folder, const std::tm& localTime) {
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &localTime);
    const std::string base = std::string("colourflight-") + stamp;
    std::filesystem::path path = folder / (base + ".png");
    for (int n = 2; std::filesystem::exists(path); ++n) path = folder / (base + "-" + std::to_string(n) + ".png");
    return path;
}

}  // namespace cf::app
