/*
 * Feeds a running game random keys, pointer presses, drags and touches, one frame at a time. Each
 * press goes to the input collector at once and leaves an entry in held_, which says where it
 * moves and how many frames it has left. playFrame may start something new, then ages those
 * entries, sends their moves and releases, and only then steps the game, so the step comes after
 * that frame's input. held_ is what stops a second pointer press, or a key or finger that is
 * already down, from starting again.
 */
#include "reliability/random_player.h"
#include "engine/ui/input_collector.h"

#include <algorithm>

#include "platform/game_object.h"
#include "platform/scene_manager.h"
#include "platform/ui.h"

namespace cf::test {
namespace {

// The game's keys, the controller's (A is Space, X is C, the d-pad the arrows,
// Start and B Return and Escape), the window's (F11, F12) and some it ignores.
constexpr Key kKeys[] = {Key::Space, Key::C,     Key::D,         Key::Return,    Key::Escape, Key::Up, Key::Down,
                         Key::Left,  Key::Right, Key::Tab,       Key::F11,       Key::F12,    Key::A,  Key::X,
                         Key::P,     Key::Num1,  Key::Backspace, Key::LeftShift, Key::LeftAlt};

}  // namespace

Vec2 RandomPlayer::anywhere() {
    const Vec2 screen = game_.screenSize();
    // Now and then just off the screen's edge: a drag can leave the window.
    std::uniform_real_distribution<float> x(-20.0f, screen.x + 20.0f), y(-20.0f, screen.y + 20.0f);
    // Braces evaluate left to right, so x is drawn before y and the same generator state gives the
    // same point.
    return {x(random_), y(random_)};
}

bool RandomPlayer::tapALiveButton() {
    std::vector<GameObject*> buttons;
    for (GameObject* object : game_.engine().scenes().liveObjects()) {
        if (!object->isDestroyed() && object->activeInHierarchy() && object->getComponent<Button>())
            buttons.push_back(object);
    }
    // A button whose centre can't be found is dropped and another drawn, so the loop ends with a
    // press or an empty list. The lookup comes before the press: a throw there leaves nothing
    // held.
    while (!buttons.empty()) {
        const int pick = below(static_cast<int>(buttons.size()));
        try {
            const Vec2 centre = driver_.centreOf(buttons[pick]->name());
            game_.engine().input().pointerPressed(centre);
            held_.push_back({Held::What::Pointer, Key::Space, 0, centre, centre, 1 + below(3), 1});
            ++buttonPresses_;
            return true;
        } catch (const DriverError&) {
            buttons.erase(buttons.begin() + pick);  // no widget of its own, say; another one
        }
    }
    return false;
}

void RandomPlayer::startSomething() {
    InputCollector& input = game_.engine().input();
    // One hold in four is drawn from the long range, up to 90 frames; the others last at most 12.
    const auto heldFor = [this] { return 1 + below(random_() % 4 == 0 ? 90 : 12); };
    const bool pointerBusy =
        std::any_of(held_.begin(), held_.end(), [](const Held& h) { return h.what == Held::What::Pointer; });
    switch (below(10)) {
        case 0:
        case 1:
            if (!pointerBusy) tapALiveButton();
            break;
        case 2:
            if (!pointerBusy) {
                const Vec2 at = anywhere();
                input.pointerPressed(at);
                // A total of 1 is harmless with a longer hold: both ends are the same point, so
                // the fraction playFrame computes multiplies a zero distance.
                held_.push_back({Held::What::Pointer, Key::Space, 0, at, at, heldFor(), 1});
            }
            break;
        case 3:
            if (!pointerBusy) {
                const Vec2 from = anywhere();
                const int frames = heldFor();
                input.pointerPressed(from);
                held_.push_back({Held::What::Pointer, Key::Space, 0, from, anywhere(), frames, frames});
            }
            break;
        case 4:
        case 5: {
            const Key key = kKeys[below(static_cast<int>(std::size(kKeys)))];
            if (std::any_of(held_.begin(), held_.end(),
                            [key](const Held& h) { return h.what == Held::What::Key && h.key == key; }))
                break;
            input.keyPressed(key);
            held_.push_back({Held::What::Key, key, 0, {}, {}, heldFor(), 1});
            break;
        }
        case 6:
        case 7: {
            const int finger = below(4);
            if (std::any_of(held_.begin(), held_.end(),
                            [finger](const Held& h) { return h.what == Held::What::Finger && h.finger == finger; }))
                break;
            const Vec2 from = anywhere();
            const int frames = heldFor();
            input.touchBegan(finger, from);
            held_.push_back(
                {Held::What::Finger, Key::Space, finger, from, below(2) ? anywhere() : from, frames, frames});
            break;
        }
        case 8:
            input.releaseAll();  // the window loses focus
            // Keys and the pointer are forgotten along with the release, or playFrame would
            // release them a second time later. Fingers stay listed and still get their
            // touchEnded.
            held_.erase(
                std::remove_if(held_.begin(), held_.end(), [](const Held& h) { return h.what != Held::What::Finger; }),
                held_.end());
            break;
        default:
            break;  // a frame of nothing new
    }
}

void RandomPlayer::playFrame() {
    InputCollector& input = game_.engine().input();
    if (below(3) == 0) startSomething();
    for (auto it = held_.begin(); it != held_.end();) {
        Held& h = *it;
        // An entry started this frame is aged here too, so a one-frame hold is pressed and
        // released before the same step.
        --h.framesLeft;
        // With 4 frames in total the fractions are 0.25, 0.5, 0.75 and 1, so the release falls
        // exactly on the end point.
        const float along = 1.0f - static_cast<float>(std::max(h.framesLeft, 0)) / static_cast<float>(h.framesTotal);
        const Vec2 at = h.from + (h.to - h.from) * along;
        const bool done = h.framesLeft <= 0;
        switch (h.what) {
            case Held::What::Key:
                if (done) input.keyReleased(h.key);
                break;
            case Held::What::Pointer:
                input.pointerMoved(at);
                if (done) input.pointerReleased(at);
                break;
            case Held::What::Finger:
                if (done) {
                    input.touchEnded(h.finger, at, below(8) == 0);  // now and then canceled
                } else {
                    input.touchMoved(h.finger, at);
                }
                break;
        }
        // erase returns the entry after the removed one; h must not be used past this point.
        it = done ? held_.erase(it) : it + 1;
    }
    game_.step();
    ++frames_;
}

}  // namespace cf::test
