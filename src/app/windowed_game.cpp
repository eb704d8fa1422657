// The windowed game: window, GL renderer, sound device and store around one engine.
#include "app/windowed_game.h"

#include "app/file_settings.h"
#include "app/game_composition.h"

#include <cstdlib>
#include <future>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "content/sound_library.h"
#include "engine/physics/bullet_world.h"
#include "engine/sdl/sdl_audio.h"
#include "engine/ui/font_atlas.h"
#include "platform/background_work.h"

namespace cf::app {
namespace {

constexpr std::string_view kProgramPrefix = "colourflight: ";
// SdlWindow's own advice; the commands give advice that fits them instead.
constexpr std::string_view kWindowAdvice = "; try --headless, or run under xvfb-run";

bool hasValue(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

// The game's synthesized clips as the sound device takes them. The Pcm lives for
// the whole process, so the device plays its samples in place.
ClipProvider gameClips() {
    return [](const std::string& name) -> std::optional<ClipData> {
        const game::Pcm* pcm = game::soundClip(name);
        if (!pcm) return std::nullopt;
        return ClipData{pcm->sampleRate, pcm->channels, pcm->samples.data(), pcm->samples.size()};
    };
}

ClipSlicer gameClipSlices() {
    return [](const std::string& name) { return game::makeSoundClipSlice(name); };
}

}  // namespace

std::unique_ptr<WindowedGame> WindowedGame::open(const CommonOptions& options, const WindowedGameOptions& windowed,
                                                 std::string& error) {
    std::unique_ptr<WindowedGame> game(new WindowedGame());
    // Progress in memory (a screenshot's copy, a replay's) keeps no log in the data folder either.
    game->output_ = std::make_unique<LogOutput>(windowed.store ? std::filesystem::path{} : options.dataDir,
                                                options.verbose, std::cerr);
    for (Log* problems : {&game->storeLog_, &game->audioLog_, &game->settingsLog_})
        problems->setSink(game->output_->problemSink());
    // SDL's own line says why the device did not open; ALSA's many are for the file.
    game->alsaLog_.setSink(game->output_->lineSink());
    if (windowed.sound) game->alsa_ = std::make_unique<AlsaMessages>(game->alsaLog_);
    // The font bakes and the physics world is made while the window and its GL
    // context open: all take a while. Their workers start before the mixer's
    // libraries load, which holds up the making of threads while it maps them.
    std::future<std::shared_ptr<const FontAtlas>> font =
        std::async(kBackgroundLaunch, [] { return std::make_shared<const FontAtlas>(); });
    std::future<std::unique_ptr<BulletWorld>> physics =
        std::async(kBackgroundLaunch, [] { return std::make_unique<BulletWorld>(); });
    // The sound mixer's libraries load before SDL's video start opens any library
    // itself (the loader opens one library at a time).
    if (windowed.sound) SdlAudio::preloadMixer();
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
    CompositionChoices choices;
    choices.store = windowed.store ? windowed.store() : nullptr;
    choices.runStats = windowed.runStats ? windowed.runStats() : nullptr;
    choices.copy = windowed.share ? windowed.share : copyToClipboard;
    choices.pageBoard = windowed.pageBoard;
    GameComposition composition(config, options, std::move(choices), game->storeLog_);
    if (windowed.manualClock) {
        // From the real local time: whatever the session writes is dated now, never 1970.
        auto clock = std::make_unique<ManualClock>(SystemClock().nowTicks());
        game->clock_ = clock.get();
        config.clock = std::move(clock);
    } else {
        config.clock = std::make_unique<SystemClock>();
    }
    config.audio = windowed.sound ? SdlAudio::open(gameClips(), game->audioLog_, SdlAudio::ClipsFrom::FirstFrameShown,
                                                   gameClipSlices())
                                  : std::make_unique<SilentAudio>();
    config.physics = physics.get();
    config.renderer = std::move(renderer);
    config.settings = std::move(settings);
    game->engine_ = std::make_unique<Engine>(std::move(config));
    game->engine_->log().setSink(game->output_->lineSink());
    game->engine_->input().setScreenSize({static_cast<float>(drawable.width), static_cast<float>(drawable.height)});
    // The first frame's interface is arranged for the screen in points, as every later one.
    if (const PixelSize window = game->window_->windowSize(); window.width > 0)
        game->engine_->input().setPixelsPerPoint(static_cast<float>(drawable.width) / static_cast<float>(window.width));
    composition.install(*game->engine_);
    return game;
}

WindowedGame::~WindowedGame() {
    if (engine_) engine_->store().flush();
    engine_.reset();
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
    // A name taken by anything, a dangling link too, is skipped: the PNG is made new.
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(path, ec)); ++n)
        path = folder / (base + "-" + std::to_string(n) + ".png");
    return path;
}

}  // namespace cf::app
