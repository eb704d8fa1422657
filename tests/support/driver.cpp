// The test driver over a headless game.
#include "support/driver.h"

#include <cstdio>

#include "pilot/scene_view.h"
#include "platform/game_object.h"
#include "platform/scene_manager.h"
#include "platform/ui.h"

namespace cf::test {

namespace {

std::string quoted(std::string_view name) { return "'" + std::string(name) + "'"; }

// Long numbers are cut to fit the buffer, never written past it; snprintf always ends the text
// with a zero.
std::string at(Vec2 p) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.1f, %.1f)", p.x, p.y);
    return text;
}

// The walk starts at the object itself and goes up to the root. A null object gives false, so a
// hit test that found nothing counts as a miss.
bool isSelfOrAncestor(const GameObject& candidate, const GameObject* object) {
    for (; object; object = object->parent())
        if (object == &candidate) return true;
    return false;
}

}  // namespace

// The condition is checked once more after the last frame: with maxFrames 3 there are up to three
// steps and four checks, and with 0 just one check.
bool Driver::runUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (condition()) return true;
        step();
    }
    return condition();
}

GameObject* Driver::find(std::string_view name) const { return pilot::findLive(game_.engine().scenes(), name); }

GameObject& Driver::get(std::string_view name) const {
    GameObject* object = find(name);
    if (!object) throw DriverError("no live object named " + quoted(name));
    return *object;
}

Vec2 Driver::centreOf(std::string_view name) const {
    GameObject& object = get(name);
    const auto* rect = object.getComponent<RectTransform>();
    if (!rect || !rect->canvas()) throw DriverError(quoted(name) + " is not a widget on a canvas");
    return UiInput::screenCenterOf(object, game_.screenSize());
}

// The checks go from the plainest cause to the least obvious, so the message names the real one:
// no such object, inactive, not on a canvas, covered. The active check is needed because find also
// returns inactive objects.
Vec2 Driver::pressableCentre(std::string_view name) {
    GameObject& object = get(name);
    if (!object.activeInHierarchy()) throw DriverError(quoted(name) + " is not active");
    const Vec2 centre = centreOf(name);
    const GameObject* hit = game_.engine().ui().hitTest(game_.engine().scenes(), centre, game_.screenSize());
    // The press lands on the named object or on a widget inside it (a button's
    // label); anything else means something covers it.
    if (!isSelfOrAncestor(object, hit))
        throw DriverError(quoted(name) + " is covered at " + at(centre) + " by " +
                          (hit ? quoted(hit->name()) : std::string("nothing that takes pointers")));
    return centre;
}

void Driver::pressButton(std::string_view name) { pointerDown(pressableCentre(name)); }

// The centre is worked out afresh, so a widget that moved since the press is released where it is
// now. There is no hit test, so a button that was covered or deactivated meanwhile can still be
// let go.
void Driver::releaseButton(std::string_view name) { pointerUp(centreOf(name)); }

void Driver::click(std::string_view name) {
    pressButton(name);
    // This frame keeps press and release in separate snapshots. If it removes the object, the
    // release below throws DriverError.
    step();
    releaseButton(name);
    step();
}

void Driver::pressButton(std::string_view name, int fingerId) { touchDown(fingerId, pressableCentre(name)); }

void Driver::releaseButton(std::string_view name, int fingerId) { touchUp(fingerId, centreOf(name)); }

void Driver::tap(Vec2 position) {
    pointerDown(position);
    step();
    pointerUp(position);
    step();
}

// With frames 4, from (0, 0) to (100, 0), the moves go to x = 25, 50, 75 and 100. The last one
// already reaches the end, so the release adds no movement. With frames 0 there is no move at all.
void Driver::drag(Vec2 from, Vec2 to, int frames) {
    pointerDown(from);
    step();
    for (int i = 1; i <= frames; ++i) {
        pointerMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
        step();
    }
    pointerUp(to);
    step();
}

void Driver::touchTap(Vec2 position, int fingerId) {
    touchDown(fingerId, position);
    step();
    touchUp(fingerId, position);
    step();
}

void Driver::touchDrag(Vec2 from, Vec2 to, int frames, int fingerId) {
    touchDown(fingerId, from);
    step();
    for (int i = 1; i <= frames; ++i) {
        touchMove(fingerId, from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
        step();
    }
    touchUp(fingerId, to);
    step();
}

void Driver::keyTap(Key key) {
    keyDown(key);
    step();
    keyUp(key);
    step();
}

void ButtonProbe::watch(Button& button, const std::string& label) {
    // The listeners hold this local copy of the shared pointer. Capturing the member would capture
    // the probe itself and dangle once it is gone. clear() empties the same list, so watched
    // buttons go on writing to it.
    auto lines = lines_;
    button.onPress.add([lines, label] { lines->push_back(label + ":press"); });
    button.onRelease.add([lines, label] { lines->push_back(label + ":release"); });
    button.onClick.add([lines, label] { lines->push_back(label + ":click"); });
}

}  // namespace cf::test
