// Raw event sequences between frames and the snapshots they turn into.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/input_collector.h"
#include "platform/input.h"

namespace cf {
namespace {

// Feeds raw key, pointer and touch events to a collector and compares each frame's snapshot with a
// line of text. A case is a list of frames: the events of a frame are sent first, then
// beginFrame() turns them into the snapshot, and digest() writes that as keys, pointer and
// touches. The same collector runs through the frames of one case, so held keys, resting fingers
// and events put off to a later frame carry over. A last test covers the screen size, which also
// waits for the next snapshot.
std::string point(Vec2 p) {
    char text[48];
    std::snprintf(text, sizeof text, "(%g,%g)", p.x, p.y);
    return text;
}

// The names appear word for word in the expected snapshots, so changing one means changing the
// table too. A value outside the enum gives "?", which then shows up in the failed comparison.
const char* phaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return "Began";
        case TouchPhase::Moved:
            return "Moved";
        case TouchPhase::Stationary:
            return "Stationary";
        case TouchPhase::Ended:
            return "Ended";
        case TouchPhase::Canceled:
            return "Canceled";
    }
    return "?";
}

// One line per snapshot: "keys | pointer | touches", each part "-" when idle.
std::string digest(const Input& in) {
    // Only Space, A and Up are looked at, in this order whatever order they were pressed in. A
    // case that uses another key would show "-" for it until the key is added to this list.
    std::string keys;
    for (auto [key, name] : {std::pair{Key::Space, "space"}, std::pair{Key::A, "a"}, std::pair{Key::Up, "up"}}) {
        // Each flag is added with a comma in front, and substr(1) drops the first one:
        // ",held,down" becomes "a:held,down". The empty check must come first, as an idle key has
        // no comma to drop.
        std::string flags;
        if (in.key(key)) flags += ",held";
        if (in.keyDown(key)) flags += ",down";
        if (in.keyUp(key)) flags += ",up";
        if (!flags.empty()) keys += (keys.empty() ? "" : " ") + std::string(name) + ":" + flags.substr(1);
    }
    std::string pointer;
    if (in.pointerHeld()) pointer += ",held";
    if (in.pointerDown()) pointer += ",down";
    if (in.pointerUp()) pointer += ",up";
    // The position is printed only when the pointer is held or has changed state, so a pointer
    // that moves with no button down still reads "-".
    if (!pointer.empty()) pointer = pointer.substr(1) + "@" + point(in.pointerPosition());
    std::string touches;
    // Touches are printed in the snapshot's own order, so the cases check that order too. The same
    // finger id can occur twice, as when finger 5 lifts and lands again within a frame: its old
    // touch is Ended and its new one Began.
    for (const Touch& t : in.touches())
        touches += (touches.empty() ? "" : " ") + std::to_string(t.fingerId) + ":" + phaseName(t.phase) +
                   point(t.position) + "+" + point(t.deltaPosition);
    auto part = [](const std::string& s) { return s.empty() ? std::string("-") : s; };
    return part(keys) + " | " + part(pointer) + " | " + part(touches);
}

using Events = std::function<void(InputCollector&)>;
// For frames in which nothing happens. They show that down and up last for one snapshot, that a
// resting finger turns Stationary, and that put-off touch events arrive without new input.
const Events kNothing = [](InputCollector&) {};

// Keys and the pointer fold a whole press and release into one snapshot, as down and up together.
// A touch shows one phase per snapshot instead, so its later events wait: a finger that lands at
// (30,40) and lifts at (36,40) before the first frame reads Began at (30,40), then Ended at
// (36,40) with a delta of (6,0).
struct Frame {
    Events events;         // raw events before the frame
    std::string snapshot;  // digest of the snapshot the frame starts with
};

// The frames depend on each other and must stay in order; the state left by one is the starting
// point of the next.
struct Case {
    const char* name;
    std::vector<Frame> frames;
};

// clang-format off
const std::vector<Case> kCases = {
    {"key pressed and released between two frames is down and up, not held",
     {{[](InputCollector& c) { c.keyPressed(Key::Space); c.keyReleased(Key::Space); }, "space:down,up | - | -"},
      {kNothing, "- | - | -"}}},
    {"key held over frames goes down once, up once",
     {{[](InputCollector& c) { c.keyPressed(Key::A); }, "a:held,down | - | -"},
      {[](InputCollector& c) { c.keyPressed(Key::A); }, "a:held | - | -"},  // key repeat
      {[](InputCollector& c) { c.keyReleased(Key::A); }, "a:up | - | -"}}},
    {"held key released and pressed again in one frame",
     {{[](InputCollector& c) { c.keyPressed(Key::Up); }, "up:held,down | - | -"},
      {[](InputCollector& c) { c.keyReleased(Key::Up); c.keyPressed(Key::Up); }, "up:held,down,up | - | -"},
      {kNothing, "up:held | - | -"}}},
    {"releases of things never pressed are ignored",
     {{[](InputCollector& c) { c.keyReleased(Key::A); c.pointerReleased({3, 4}); c.touchEnded(7, {1, 1}); },
       "- | - | -"}}},
    {"pointer click inside one frame",
     {{[](InputCollector& c) { c.pointerPressed({10, 20}); c.pointerReleased({12, 22}); }, "- | down,up@(12,22) | -"},
      {kNothing, "- | - | -"}}},
    {"pointer drag",
     {{[](InputCollector& c) { c.pointerPressed({0, 0}); }, "- | held,down@(0,0) | -"},
      {[](InputCollector& c) { c.pointerMoved({5, 5}); }, "- | held@(5,5) | -"},
      {[](InputCollector& c) { c.pointerReleased({6, 7}); }, "- | up@(6,7) | -"}}},
    {"touch began, moved, stationary, ended, gone",
     {{[](InputCollector& c) { c.touchBegan(1, {10, 10}); }, "- | - | 1:Began(10,10)+(0,0)"},
      {[](InputCollector& c) { c.touchMoved(1, {12, 11}); c.touchMoved(1, {15, 12}); }, "- | - | 1:Moved(15,12)+(5,2)"},
      {kNothing, "- | - | 1:Stationary(15,12)+(0,0)"},
      {[](InputCollector& c) { c.touchEnded(1, {15, 12}); }, "- | - | 1:Ended(15,12)+(0,0)"},
      {kNothing, "- | - | -"}}},
    {"touch began and ended between frames: Began where it went down, then Ended",
     {{[](InputCollector& c) { c.touchBegan(2, {30, 40}); c.touchMoved(2, {35, 40}); c.touchEnded(2, {36, 40}); },
       "- | - | 2:Began(30,40)+(0,0)"},
      {kNothing, "- | - | 2:Ended(36,40)+(6,0)"},
      {kNothing, "- | - | -"}}},
    {"movement before the first snapshot shows in the next one",
     {{[](InputCollector& c) { c.touchBegan(0, {0, 0}); c.touchMoved(0, {4, 0}); }, "- | - | 0:Began(0,0)+(0,0)"},
      {kNothing, "- | - | 0:Moved(4,0)+(4,0)"}}},
    {"two fingers, one lifts",
     {{[](InputCollector& c) { c.touchBegan(0, {1, 1}); c.touchBegan(1, {9, 9}); },
       "- | - | 0:Began(1,1)+(0,0) 1:Began(9,9)+(0,0)"},
      {[](InputCollector& c) { c.touchEnded(0, {1, 2}); c.touchMoved(1, {8, 9}); },
       "- | - | 0:Ended(1,2)+(0,1) 1:Moved(8,9)+(-1,0)"},
      {kNothing, "- | - | 1:Stationary(8,9)+(0,0)"}}},
    {"finger id back down before its end was reported",
     {{[](InputCollector& c) { c.touchBegan(5, {0, 0}); }, "- | - | 5:Began(0,0)+(0,0)"},
      {[](InputCollector& c) { c.touchEnded(5, {1, 0}); c.touchBegan(5, {9, 9}); },
       "- | - | 5:Ended(1,0)+(1,0) 5:Began(9,9)+(0,0)"},
      {kNothing, "- | - | 5:Stationary(9,9)+(0,0)"}}},
    {"focus lost: held keys up, pointer up, touches canceled",
     {{[](InputCollector& c) { c.keyPressed(Key::Space); c.pointerPressed({5, 5}); c.touchBegan(3, {7, 7}); },
       "space:held,down | held,down@(5,5) | 3:Began(7,7)+(0,0)"},
      {[](InputCollector& c) { c.releaseAll(); }, "space:up | up@(5,5) | 3:Canceled(7,7)+(0,0)"},
      {kNothing, "- | - | -"}}},
    {"focus lost before a new touch was seen drops it",
     {{[](InputCollector& c) { c.touchBegan(4, {2, 2}); c.releaseAll(); }, "- | - | -"},
      {kNothing, "- | - | -"}}},
};
// clang-format on

TEST(InputCollector, RawEventsBecomeSnapshots) {
    for (const Case& test : kCases) {
        SCOPED_TRACE(test.name);
        // A new collector for each case, so that keys or touches still down at the end of one
        // cannot leak into the next.
        InputCollector collector;
        for (std::size_t i = 0; i < test.frames.size(); ++i) {
            // Events go in before beginFrame(), as they would between two real frames.
            // beginFrame() also moves the collector on, so it must be called exactly once per
            // frame; a second call would already turn Began into Stationary.
            test.frames[i].events(collector);
            EXPECT_EQ(digest(collector.beginFrame()), test.frames[i].snapshot) << "frame " << i + 1;
        }
    }
}

TEST(InputCollector, ScreenSizeReachesTheNextSnapshot) {
    InputCollector collector;
    // Starts a frame before the size changes, so that there is a running snapshot for the change
    // to leave alone.
    collector.beginFrame();
    collector.setScreenSize({800, 600});
    // 1280 x 720 is the size a collector reports before it has been told another one.
    EXPECT_EQ(collector.current().screenSize(), Vec2(1280, 720)) << "the running frame's snapshot stays as it was";
    EXPECT_EQ(collector.beginFrame().screenSize(), Vec2(800, 600));
}

}  // namespace
}  // namespace cf
