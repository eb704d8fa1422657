#pragma once
// One frame of the game in the browser, as the desktop window's loop turns once:
// the queued events go through SdlInput, the player's settings reach the window,
// a changed canvas size reaches the input and the renderer, then the engine's
// frame with the real time since the previous one, then the swap. step() returns
// at once; the browser calls it once per animation frame.
#include <SDL2/SDL.h>

#include <functional>

#include "engine/sdl/sdl_input.h"
#include "engine/sdl/sdl_window.h"

namespace cf::app {
class WindowedGame;
}

namespace cf::web {

class WebFrame {
public:
    // `pause`: the page lost focus or a controller's Start was pressed.
    WebFrame(app::WindowedGame& game, std::function<void()> pause);

    void step();

private:
    void syncSizes();
    void applySettings();

    app::WindowedGame& game_;
    SdlInput input_;
    PixelSize windowSize_{}, drawableSize_{};
    bool sized_ = false;
    bool fullscreen_ = false;
    Uint64 previous_ = 0;
};

}  // namespace cf::web
