#pragma once
// The game's window and its OpenGL context: OpenGL 3.3 core, or OpenGL ES 3.0
// where core 3.3 cannot be had. The context is current on the creating thread for
// the window's whole life. Sizes come in two spaces: the window in SDL's window
// coordinates (points) and the drawable in pixels; on a HiDPI screen they differ,
// and everything the engine sees (input, viewport, screenshots) is in pixels.
#include <memory>
#include <string>

struct SDL_Window;

namespace cf {

struct WindowOptions {
    std::string title = "Colour Flight";
    int width = 1280;  // window coordinates
    int height = 720;
    bool hidden = false;      // never shown: tests and screenshots
    bool vsync = true;        // swap on the display's refresh
    bool fullscreen = false;  // desktop fullscreen from the start
};

struct PixelSize {
    int width = 0;
    int height = 0;
    bool operator==(const PixelSize&) const = default;
};

class SdlWindow;

// Either a window, or one line saying what failed and what to try instead.
struct WindowResult {
    std::unique_ptr<SdlWindow> window;
    std::string error;
};

class SdlWindow {
public:
    // Starts SDL's video and events; never throws for a missing display or GL
    // driver, it says so in the result.
    static WindowResult create(const WindowOptions& options = {});
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    void swap();
    PixelSize drawableSize() const;  // pixels: the viewport and the input space
    PixelSize windowSize() const;    // window coordinates, as SDL reports the mouse

    bool fullscreen() const;
    void setFullscreen(bool on);  // desktop fullscreen, no mode change
    void toggleFullscreen() { setFullscreen(!fullscreen()); }

    // Returns whether the driver took the interval; a driver that cannot (Xvfb) is
    // no error, the loop then paces the frames itself (FramePacer).
    bool setVsync(bool on);
    double refreshHz() const;  // the display's refresh rate, 0 when SDL does not know it
    bool minimized() const;
    bool gles() const { return gles_; }  // the context is OpenGL ES 3.0, not 3.3 core
    SDL_Window* sdlWindow() const { return window_; }
    // Starts SDL's game controllers (the pads already plugged in arrive as device
    // events); later calls do nothing. The frame loop calls it once the first frame
    // is shown: the controllers' device scan need not hold that frame up. Without
    // them the game still plays by keyboard, mouse and touch.
    void startControllers();

private:
    SdlWindow(SDL_Window* window, void* context, bool gles);

    SDL_Window* window_;
    void* context_;  // SDL_GLContext
    bool gles_;
    bool controllersAsked_ = false;
    bool controllers_ = false;  // the game-controller subsystem started and is ours to stop
};

// Puts `text` on the desktop's clipboard (needs SDL's video started, as by a window).
void copyToClipboard(const std::string& text);

}  // namespace cf
