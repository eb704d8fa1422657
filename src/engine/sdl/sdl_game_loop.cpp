// The windowed game's real-time frames.
#include "engine/sdl/sdl_game_loop.h"
#include "engine/ui/input_collector.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "engine/loop/engine.h"
#include "engine/loop/frame_pacer.h"
#include "engine/loop/frame_trace.h"
#include "engine/sdl/sdl_input.h"
#include "engine/sdl/sdl_window.h"
#include "engine/ui/frame_time_overlay.h"
#include "platform/scene_manager.h"

namespace cf {

namespace {

Vec2 asVec(PixelSize size) { return {static_cast<float>(size.width), static_cast<float>(size.height)}; }

}  // namespace

struct SdlFrameLoop::State {
    State(Engine& engine, SdlWindow& window, LoopOptions options);
    void applySettings();
    void syncSizes();
    bool pumpEvents(bool& screenshot);  // false: quit
    void pace();
    bool frame(std::optional<double> seconds);

    Engine& engine_;
    SdlWindow& window_;
    LoopOptions options_;
    InputCollector ignored_;  // where the player's input goes while a pilot or a replay plays
    SdlInput input_;
    FrameTimeOverlay frameTimes_;
    PixelSize windowSize_, drawableSize_;
    bool sized_ = false;
    // As last given to the window: a window that cannot go fullscreen is asked once, not every frame.
    std::optional<bool> vsync_, fullscreen_;
    std::optional<FramePacer> pacer_;  // made with the first vsync choice, again at every change
    std::string pacingSaid_;           // the pacing last written to the log
    // The pacing last described: the line is built only when the mode or rate moves.
    std::optional<std::pair<FramePacer::Mode, double>> pacingDescribed_;
    double ticksPerSecond_;
    Uint64 previous_;
    std::unique_ptr<FrameTrace> trace_;  // bench/run's measurements
    bool quit_ = false;
    bool firstShown_ = false;
};

SdlFrameLoop::SdlFrameLoop(Engine& engine, SdlWindow& window, LoopOptions options)
    : state_(std::make_unique<State>(engine, window, std::move(options))) {}

SdlFrameLoop::~SdlFrameLoop() = default;

bool SdlFrameLoop::frame(std::optional<double> seconds) { return state_->frame(seconds); }

SdlFrameLoop::State::State(Engine& engine, SdlWindow& window, LoopOptions options)
    : engine_(engine),
      window_(window),
      options_(std::move(options)),
      input_(options_.ignorePlayerInput ? ignored_ : engine.input(), engine.scenes(), engine.ui().focus()),
      frameTimes_(engine.scenes()),
      ticksPerSecond_(static_cast<double>(SDL_GetPerformanceFrequency())),
      previous_(SDL_GetPerformanceCounter()),
      trace_(FrameTrace::fromEnvironment()) {
    input_.onPauseRequest = options_.onPauseRequest;
    applySettings();
    if (trace_) engine_.setRenderTiming(true);
}

// Polled every frame rather than taken from resize events: a HiDPI change or a
// fullscreen switch moves the drawable without every platform saying so.
void SdlFrameLoop::State::syncSizes() {
    const PixelSize nowWindow = window_.windowSize();
    const PixelSize nowDrawable = window_.drawableSize();
    if (sized_ && nowWindow == windowSize_ && nowDrawable == drawableSize_) return;
    sized_ = true;
    windowSize_ = nowWindow;
    drawableSize_ = nowDrawable;
    input_.setSizes(asVec(windowSize_), asVec(drawableSize_));
    // A pilot or a replay keeps the screen size its input was made for.
    if (!options_.ignorePlayerInput) {
        engine_.input().setScreenSize(asVec(drawableSize_));
        if (windowSize_.width > 0)
            engine_.input().setPixelsPerPoint(static_cast<float>(drawableSize_.width) /
                                              static_cast<float>(windowSize_.width));
    }
    if (options_.onResize) options_.onResize(drawableSize_.width, drawableSize_.height);
}

void SdlFrameLoop::State::applySettings() {
    const PlayerSettings& settings = engine_.settings().current();
    input_.setKeyBindings(settings.keys);
    if (fullscreen_ != settings.fullscreen) {
        if (window_.fullscreen() != settings.fullscreen) window_.setFullscreen(settings.fullscreen);
        fullscreen_ = settings.fullscreen;
    }
    const bool wanted = settings.vsync && options_.vsyncAllowed;
    if (vsync_ != wanted) {
        pacer_.emplace(window_.refreshHz(), wanted, window_.setVsync(wanted));
        vsync_ = wanted;
    }
}

bool SdlFrameLoop::State::pumpEvents(bool& screenshot) {
    bool quit = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (input_.handle(event)) {
            case WindowAction::Quit:
                quit = true;
                break;
            case WindowAction::ToggleFullscreen: {
                PlayerSettings settings = engine_.settings().current();
                settings.fullscreen = !window_.fullscreen();
                engine_.settings().change(settings);
                break;
            }
            case WindowAction::Screenshot:
                screenshot = true;
                break;
            case WindowAction::ToggleFrameTimes:
                frameTimes_.toggle();
                break;
            case WindowAction::None:
                break;
        }
    }
    return !quit;
}

// Where the display does not hold the frame rate, the pacer's wait does (one
// refresh between presented frames, as a waiting swap would).
void SdlFrameLoop::State::pace() {
    const double wait = pacer_->afterSwap(static_cast<double>(SDL_GetPerformanceCounter()) / ticksPerSecond_);
    if (wait > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    const std::pair pacing{pacer_->mode(), pacer_->intervalSeconds()};
    if (pacingDescribed_ == pacing) return;
    pacingDescribed_ = pacing;
    if (const std::string said = pacer_->describe(); !said.empty() && said != pacingSaid_) {
        SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "%s", said.c_str());
        pacingSaid_ = said;
    }
}

bool SdlFrameLoop::State::frame(std::optional<double> seconds) {
    if (quit_) return false;
    const std::int64_t cpuStart = trace_ ? FrameTrace::threadCpuNanoseconds() : 0;
    bool screenshot = false;
    if (!pumpEvents(screenshot)) {
        quit_ = true;
        return false;
    }
    applySettings();
    syncSizes();

    const Uint64 now = SDL_GetPerformanceCounter();
    const double measured = static_cast<double>(now - previous_) / ticksPerSecond_;
    previous_ = now;
    if (options_.beforeFrame && !options_.beforeFrame()) {
        quit_ = true;
        return false;
    }
    double frameSeconds = seconds.value_or(measured);
    if (!seconds && options_.frameSeconds) frameSeconds = options_.frameSeconds(measured);
    input_.update(frameSeconds);
    frameTimes_.frame(frameSeconds);
    // Before the first scene's load has taken effect the frame draws nothing but
    // the clear colour: shown, it would only hold up the first real frame.
    const bool shown = options_.present && engine_.scenes().activeScene() != nullptr;
    engine_.frame(frameSeconds);  // the engine clamps a long hitch itself

    if (screenshot && options_.onScreenshot) options_.onScreenshot();
    const std::int64_t cpuSwapStart = trace_ ? FrameTrace::threadCpuNanoseconds() : 0;
    if (shown) {
        window_.swap();
        if (!firstShown_) {
            // What was put off so as not to hold the first frame up starts now.
            firstShown_ = true;
            window_.startControllers();
            engine_.audio().firstFrameShown();
        }
    }
    if (trace_)
        trace_->presented(cpuStart, cpuSwapStart, engine_.lastRenderCpuNanoseconds(),
                          options_.framePhase ? options_.framePhase() : nullptr);
    if (options_.afterFrame) options_.afterFrame();
    if (shown) pace();
    // A minimised window may swap at once without waiting for the display;
    // a short sleep keeps the loop from spinning a core meanwhile.
    if (window_.minimized()) SDL_Delay(10);
    return true;
}

int runWindowed(Engine& engine, SdlWindow& window, const LoopOptions& options) {
    SdlFrameLoop loop(engine, window, options);
    for (int frames = 0; options.maxFrames <= 0 || frames < options.maxFrames; ++frames) {
        if (!loop.frame()) break;
    }
    return 0;
}

}  // namespace cf
