// One browser frame of the game.
#include "engine/web/web_frame.h"

#include "app/windowed_game.h"
#include "engine/loop/engine.h"

namespace cf::web {

namespace {

Vec2 asVec(PixelSize size) { return {static_cast<float>(size.width), static_cast<float>(size.height)}; }

}  // namespace

WebFrame::WebFrame(app::WindowedGame& game, std::function<void()> pause)
    : game_(game), input_(game.engine().input(), game.engine().scenes()) {
    input_.onPauseRequest = std::move(pause);
    fullscreen_ = game.window().fullscreen();
    previous_ = SDL_GetPerformanceCounter();
}

// Polled every frame: the canvas follows the page's size, and a HiDPI change moves
// the drawable without a resize event.
void WebFrame::syncSizes() {
    SdlWindow& window = game_.window();
    const PixelSize nowWindow = window.windowSize();
    const PixelSize nowDrawable = window.drawableSize();
    if (sized_ && nowWindow == windowSize_ && nowDrawable == drawableSize_) return;
    sized_ = true;
    windowSize_ = nowWindow;
    drawableSize_ = nowDrawable;
    input_.setSizes(asVec(windowSize_), asVec(drawableSize_));
    game_.engine().input().setScreenSize(asVec(drawableSize_));
    game_.renderer().setViewport(drawableSize_.width, drawableSize_.height);
}

// The browser paces the frames itself, so vsync is not the game's to set.
void WebFrame::applySettings() {
    const PlayerSettings& settings = game_.engine().settings().current();
    input_.setKeyBindings(settings.keys);
    if (fullscreen_ != settings.fullscreen) {
        game_.window().setFullscreen(settings.fullscreen);
        fullscreen_ = settings.fullscreen;
    }
}

void WebFrame::step() {
    Engine& engine = game_.engine();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (input_.handle(event) == WindowAction::ToggleFullscreen) {
            PlayerSettings settings = engine.settings().current();
            settings.fullscreen = !game_.window().fullscreen();
            engine.settings().change(settings);
        }
    }
    applySettings();
    syncSizes();
    const Uint64 now = SDL_GetPerformanceCounter();
    const double seconds = static_cast<double>(now - previous_) / static_cast<double>(SDL_GetPerformanceFrequency());
    previous_ = now;
    input_.update(seconds);
    engine.frame(seconds);  // the engine clamps a long hitch itself
    game_.window().swap();
}

}  // namespace cf::web
