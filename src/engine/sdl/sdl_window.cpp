// Opening the window and its GL context, with one clear line when that fails.
#include "engine/sdl/sdl_window.h"

#include <SDL2/SDL.h>

namespace cf {

namespace {

// Opens a window with a GL context, trying core 3.3 first and ES 3.0 second, and hands the pair to
// an SdlWindow that owns both until it is destroyed. create() starts SDL's video and events,
// refuses a driver that shows nothing, and calls open() once or twice; when it fails after
// starting the subsystems, it stops them again before returning the error. Controllers are started
// separately, and the destructor stops them only if that start succeeded.
constexpr Uint32 kCoreSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;

const char* const kTryInstead = "; try --headless, or run under xvfb-run";

void requestContext(bool gles) {
    // The attributes are global to SDL and outlast an attempt. Without the reset, the
    // forward-compatible flag of the core attempt would still be set for the ES one.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    if (!gles) SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
}

// open() returns either both members set or both null, so create() need only test the context.
struct Opened {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
};

// The window must be made after the context attributes are set: on EGL its
// surface is chosen for the API requested, so the ES attempt needs a new window.
Opened open(const WindowOptions& options, bool gles, std::string& error) {
    requestContext(gles);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    Opened opened;
    opened.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     options.width, options.height, flags);
    if (!opened.window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return opened;
    }
    opened.context = SDL_GL_CreateContext(opened.window);
    if (!opened.context) {
        // The error is read before the window is destroyed, since later SDL calls may replace the
        // message.
        error = std::string(gles ? "no OpenGL ES 3.0 context: " : "no OpenGL 3.3 core context: ") + SDL_GetError();
        SDL_DestroyWindow(opened.window);
        opened.window = nullptr;
    }
    return opened;
}

}  // namespace

WindowResult SdlWindow::create(const WindowOptions& options) {
    WindowResult result;
    if (SDL_InitSubSystem(kCoreSubsystems) != 0) {
        result.error = std::string("colourflight: no display: ") + SDL_GetError() + kTryInstead;
        return result;
    }
    // With no display SDL falls back to a driver that draws nowhere; a window meant
    // to be seen would then run on unseen, so that counts as no display unless the
    // driver was asked for by name (SDL_VIDEODRIVER=offscreen).
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    // SDL_GetHint also sees the environment variable, so a driver named either way passes. A
    // hidden window skips the test, as nobody needs to see it.
    if (!options.hidden && (driver == "offscreen" || driver == "dummy") && !SDL_GetHint(SDL_HINT_VIDEODRIVER)) {
        SDL_QuitSubSystem(kCoreSubsystems);
        result.error = "colourflight: no display: SDL found only its " + driver + " driver" + kTryInstead;
        return result;
    }
    // Each attempt has its own string, so that when both fail the message gives both reasons.
    std::string coreError, glesError;
    Opened opened = open(options, false, coreError);
    bool gles = false;
    if (!opened.context) {
        opened = open(options, true, glesError);
        gles = true;
    }
    if (!opened.context) {
        result.error = "colourflight: " + coreError + "; " + glesError + kTryInstead;
        SDL_QuitSubSystem(kCoreSubsystems);
        return result;
    }
    // The constructor is private, out of std::make_unique's reach. From here the SdlWindow owns
    // the window and the context.
    result.window.reset(new SdlWindow(opened.window, opened.context, gles));
    // The answer is dropped on purpose: a refused interval still leaves a usable window.
    result.window->setVsync(options.vsync);
    return result;
}

SdlWindow::SdlWindow(SDL_Window* window, void* context, bool gles) : window_(window), context_(context), gles_(gles) {}

void SdlWindow::startControllers() {
    if (controllersAsked_) return;
    // Set before the attempt, so a failed start is not tried again; `controllers_` records whether
    // it worked.
    controllersAsked_ = true;
    controllers_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

SdlWindow::~SdlWindow() {
    // The context is released from the thread, then deleted, and only then does its window go. SDL
    // counts the starts of a subsystem, so each quit below gives back one start and leaves other
    // users' running.
    SDL_GL_MakeCurrent(window_, nullptr);
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    // Only our share: the sound device keeps its own subsystem running.
    if (controllers_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_QuitSubSystem(kCoreSubsystems);
}

void SdlWindow::swap() { SDL_GL_SwapWindow(window_); }

PixelSize SdlWindow::drawableSize() const {
    PixelSize size;
    SDL_GL_GetDrawableSize(window_, &size.width, &size.height);
    return size;
}

PixelSize SdlWindow::windowSize() const {
    PixelSize size;
    SDL_GetWindowSize(window_, &size.width, &size.height);
    return size;
}

bool SdlWindow::fullscreen() const {
    // The desktop flag contains the plain fullscreen bit, so either kind of fullscreen makes this
    // true.
    return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

void SdlWindow::setFullscreen(bool on) { SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0); }

bool SdlWindow::setVsync(bool on) {
    // The interval applies to the GL context current on the calling thread, so call this from the
    // thread that created the window.
    if (SDL_GL_SetSwapInterval(on ? 1 : 0) == 0) return true;
    SDL_LogDebug(SDL_LOG_CATEGORY_VIDEO, "swap interval %d not taken: %s", on ? 1 : 0, SDL_GetError());
    return false;
}

double SdlWindow::refreshHz() const {
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(window_);
    // `mode` is uninitialised until SDL fills it, so it is read only after both calls have
    // succeeded.
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0.0;
    return mode.refresh_rate > 0 ? static_cast<double>(mode.refresh_rate) : 0.0;
}

bool SdlWindow::minimized() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0; }

void copyToClipboard(const std::string& text) { SDL_SetClipboardText(text.c_str()); }

}  // namespace cf
