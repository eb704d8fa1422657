#pragma once
// The real-time frames of the windowed game. Each SdlFrameLoop::frame() is one turn:
//   1. events      - SDL's queue goes through SdlInput; quit, fullscreen,
//                    screenshot and frame-time overlay (F3) requests are acted on
//   2. settings    - the player's fullscreen, vsync and keys reach the window
//                    and the input (the fullscreen key changes the setting)
//   3. sizes       - a changed window or drawable size reaches the input, and
//                    onResize (drawable pixels)
//   4. frame       - beforeFrame (a pilot or a replay puts its input in; it may
//                    end the loop), SdlInput::update, then Engine::frame with the
//                    real time since the previous frame (measured with SDL's
//                    performance counter, or the time the caller gives), which
//                    draws through the engine's RenderBackend
//   5. screenshot  - onScreenshot, when F12 was pressed: the frame is drawn, not
//                    yet shown, so the back buffer holds it
//   6. swap        - the frame is shown (waits for the display when vsync is on;
//                    skipped when `present` is off: the back buffer keeps the frame,
//                    and before the first scene is active: the frame is blank);
//                    after the first frame shown, the controllers start and the
//                    audio output hears firstFrameShown (the clips start being made)
//   7. afterFrame  - the app's per-frame hook (the sound's update)
//   8. pacing      - where vsync was refused or does not wait, a sleep to the next
//                    refresh (FramePacer), so frames are presented one refresh apart
// A frame is refused (frame() returns false before running it) on the window's
// close or SDL_QUIT (also Ctrl+C in the terminal). Nothing here waits beyond the
// swap and the pacing to the display's refresh: the caller drives the frames, one
// call each.
#include <functional>
#include <memory>
#include <optional>

namespace cf {

class Engine;
class SdlWindow;

struct LoopOptions {
    int maxFrames = 0;                       // runWindowed only; 0: no limit
    std::function<void(int, int)> onResize;  // drawable width, height in pixels; also once at the start
    std::function<void()> onScreenshot;
    std::function<void()> afterFrame;
    std::function<void()> onPauseRequest;  // focus lost, controller Start, the pause key
    bool vsyncAllowed = true;              // false: never wait for the display, whatever the setting
    std::function<bool()> beforeFrame;     // false ends the loop before the frame
    std::function<double(double measuredSeconds)> frameSeconds;  // a replay's recorded times
    // The player's mouse, keys, touches and controllers do not reach the game (a
    // pilot or a replay plays); closing the window and fullscreen still work.
    bool ignorePlayerInput = false;
    bool present = true;  // false: frames are drawn into the back buffer and never swapped (a screenshot)
    // What a frame showed, in one word with static storage ("flight", "paused"...), for
    // bench/run's frame trace (CF_FRAME_TRACE); asked after each frame only while tracing.
    std::function<const char*()> framePhase;
};

class SdlFrameLoop {
public:
    // The engine and the window must outlive the loop; the window's GL context must be current.
    SdlFrameLoop(Engine& engine, SdlWindow& window, LoopOptions options);
    ~SdlFrameLoop();
    SdlFrameLoop(const SdlFrameLoop&) = delete;
    SdlFrameLoop& operator=(const SdlFrameLoop&) = delete;

    // One turn; `seconds` replaces the measured real time (a replay's, a screenshot's
    // fixed step). False, with no frame run, once the window was closed or a quit asked for.
    bool frame(std::optional<double> seconds = std::nullopt);

private:
    struct State;  // SDL's side, kept out of this header
    std::unique_ptr<State> state_;
};

// Runs frames until the window closes, beforeFrame says so, or after maxFrames.
// Returns 0 on a normal quit. The window's GL context must be current.
int runWindowed(Engine& engine, SdlWindow& window, const LoopOptions& options);

}  // namespace cf
