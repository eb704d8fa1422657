// The windowed game's real-time loop.
#include "engine/sdl/sdl_game_loop.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <optional>
#include <thread>

#include "engine/loop/engine.h"
#include "engine/loop/frame_pacer.h"
#include "engine/ui/frame_time_overlay.h"
#include "engine/loop/frame_trace.h"
#include "engine/sdl/sdl_input.h"
#include "engine/sdl/sdl_window.h"

namespace cf {

namespace {

Vec2 asVec(PixelSize size) { return {static_cast<float>(size.width), static_cast<float>(size.height)}; }

}  // namespace

int runWindowed(Engine& engine, SdlWindow& window, const LoopOptions& options) {
    InputCollector ignored;
    SdlInput input(options.ignorePlayerInput ? ignored : engine.input(), engine.scenes());
    FrameTimeOverlay frameTimes(engine.scenes());
    input.onPauseRequest = options.onPauseRequest;

    PixelSize windowSize, drawableSize;
    bool sized = false;
    // Polled every frame rather than taken from resize events: a HiDPI change or a
    // fullscreen switch moves the drawable without every platform saying so.
    auto syncSizes = [&] {
        const PixelSize nowWindow = window.windowSize();
        const PixelSize nowDrawable = window.drawableSize();
        if (sized && nowWindow == windowSize && nowDrawable == drawableSize) return;
        sized = true;
        windowSize = nowWindow;
        drawableSize = nowDrawable;
        input.setSizes(asVec(windowSize), asVec(drawableSize));
        // A pilot or a replay keeps the screen size its input was made for.
        if (!options.ignorePlayerInput) engine.input().setScreenSize(asVec(drawableSize));
        if (options.onResize) options.onResize(drawableSize.width, drawableSize.height);
    };

    // As last given to the window: a window that cannot go fullscreen is asked once, not every frame.
    std::optional<bool> vsync, fullscreen;
    std::optional<FramePacer> pacer;
    std::string pacingSaid;  // the pacing last written to the log
    auto applySettings = [&] {
        const PlayerSettings& settings = engine.settings().current();
        input.setKeyBindings(settings.keys);
        if (fullscreen != settings.fullscreen) {
            if (window.fullscreen() != settings.fullscreen) window.setFullscreen(settings.fullscreen);
            fullscreen = settings.fullscreen;
        }
        const bool wanted = settings.vsync && options.vsyncAllowed;
        if (vsync != wanted) {
            pacer.emplace(window.refreshHz(), wanted, window.setVsync(wanted));
            vsync = wanted;
        }
    };
    applySettings();

    const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 previous = SDL_GetPerformanceCounter();
    const std::unique_ptr<FrameTrace> trace = FrameTrace::fromEnvironment();  // bench/run's measurements
    if (trace) engine.setRenderTiming(true);
    for (int frames = 0; options.maxFrames <= 0 || frames < options.maxFrames; ++frames) {
        const std::int64_t cpuStart = trace ? FrameTrace::threadCpuNanoseconds() : 0;
        bool quit = false, screenshot = false;
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            switch (input.handle(event)) {
                case WindowAction::Quit:
                    quit = true;
                    break;
                case WindowAction::ToggleFullscreen: {
                    PlayerSettings settings = engine.settings().current();
                    settings.fullscreen = !window.fullscreen();
                    engine.settings().change(settings);
                    break;
                }
                case WindowAction::Screenshot:
                    screenshot = true;
                    break;
                case WindowAction::ToggleFrameTimes:
                    frameTimes.toggle();
                    break;
                case WindowAction::None:
                    break;
            }
        }
        if (quit) break;
        applySettings();
        syncSizes();

        const Uint64 now = SDL_GetPerformanceCounter();
        const double measured = static_cast<double>(now - previous) / ticksPerSecond;
        previous = now;
        if (options.beforeFrame && !options.beforeFrame()) break;
        const double seconds = options.frameSeconds ? options.frameSeconds(measured) : measured;
        input.update(seconds);
        frameTimes.frame(seconds);
        engine.frame(seconds);  // the engine clamps a long hitch itself

        if (screenshot && options.onScreenshot) options.onScreenshot();
        const std::int64_t cpuSwapStart = trace ? FrameTrace::threadCpuNanoseconds() : 0;
        window.swap();
        if (trace) trace->presented(cpuStart, cpuSwapStart, engine.lastRenderCpuNanoseconds());
        if (options.afterFrame) options.afterFrame();
        const double wait = pacer->afterSwap(static_cast<double>(SDL_GetPerformanceCounter()) / ticksPerSecond);
        if (wait > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
        if (const std::string said = pacer->describe(); !said.empty() && said != pacingSaid) {
            SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "%s", said.c_str());
            pacingSaid = said;
        }
        // A minimised window may swap at once without waiting for the display;
        // a short sleep keeps the loop from spinning a core meanwhile.
        if (window.minimized()) SDL_Delay(10);
    }
    return 0;
}

}  // namespace cf
