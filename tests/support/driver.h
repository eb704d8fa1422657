#pragma once
// Plays a HeadlessGame the way a player would: presses and releases buttons by
// object name, taps, drags, keys, and runs frames. Input given to the driver goes
// into the next step's snapshot. Naming a button that cannot be pressed (no such
// live object, inactive, not on a canvas, covered by another widget) throws
// DriverError, which fails the test with that message.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/headless/headless_game.h"
#include "engine/ui/input_collector.h"
#include "platform/input.h"

namespace cf {
class Button;
class GameObject;
}  // namespace cf

namespace cf::test {

class DriverError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Driver {
public:
    explicit Driver(HeadlessGame& game) : game_(game) {}

    HeadlessGame& game() { return game_; }
    Engine& engine() { return game_.engine(); }

    void step(int frames = 1) { game_.step(frames); }
    // Steps until `condition` holds, checking it before every frame; false when it
    // still does not hold after `maxFrames` frames.
    bool runUntil(const std::function<bool()>& condition, int maxFrames);

    // The first live object with this name (active scene, then kept-alive), active
    // or not; nullptr when there is none.
    GameObject* find(std::string_view name) const;
    // As find, but throws DriverError when there is none.
    GameObject& get(std::string_view name) const;
    // Screen centre (window pixels, y up) of a live widget; throws when it has none.
    Vec2 centreOf(std::string_view name) const;

    // Mouse, pointer id -1. pressButton checks that a press at the centre reaches
    // the named object; releaseButton only needs the object to exist.
    void pressButton(std::string_view name);
    void releaseButton(std::string_view name);
    void click(std::string_view name);  // press, one frame, release, one frame
    // Touch variants with their own finger, so several buttons can be held at once.
    void pressButton(std::string_view name, int fingerId);
    void releaseButton(std::string_view name, int fingerId);

    void pointerDown(Vec2 position) { input().pointerPressed(position); }
    void pointerMove(Vec2 position) { input().pointerMoved(position); }
    void pointerUp(Vec2 position) { input().pointerReleased(position); }
    void tap(Vec2 position);  // down, one frame, up, one frame
    // Down at `from`, `frames` frames of even steps to `to`, up at `to`, one frame:
    // frames + 2 frames in all.
    void drag(Vec2 from, Vec2 to, int frames);

    void touchDown(int fingerId, Vec2 position) { input().touchBegan(fingerId, position); }
    void touchMove(int fingerId, Vec2 position) { input().touchMoved(fingerId, position); }
    void touchUp(int fingerId, Vec2 position) { input().touchEnded(fingerId, position); }
    void touchCancel(int fingerId, Vec2 position) { input().touchEnded(fingerId, position, true); }
    void touchTap(Vec2 position, int fingerId = 0);
    void touchDrag(Vec2 from, Vec2 to, int frames, int fingerId = 0);

    void keyDown(Key key) { input().keyPressed(key); }
    void keyUp(Key key) { input().keyReleased(key); }
    void keyTap(Key key);  // down, one frame, up, one frame

private:
    InputCollector& input() { return game_.engine().input(); }
    Vec2 pressableCentre(std::string_view name);

    HeadlessGame& game_;
};

// Writes "<label>:press", "<label>:release" and "<label>:click" lines as the
// watched buttons raise their events, in the order raised. The lines outlive the
// probe's buttons and their scene.
class ButtonProbe {
public:
    void watch(Button& button, const std::string& label);
    const std::vector<std::string>& lines() const { return *lines_; }
    void clear() { lines_->clear(); }

private:
    std::shared_ptr<std::vector<std::string>> lines_ = std::make_shared<std::vector<std::string>>();
};

}  // namespace cf::test
