// Swipes from pointer and touch gestures, timed by the wall clock: thresholds,
// both axes at once, a release seen twice, and a release without its press.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "gameplay/moveandswipe.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "props_fixture.h"

namespace cf::game::test {
namespace {

// Replays scripted presses and releases against a real moveandswipe component and checks what it
// raises, in what order, and where its gesture start ends up. A table of cases feeds a runner that
// queues each moment's input, pins the wall clock and runs one frame. Callbacks and log lines land
// in one shared journal, so a single comparison covers both and how they interleave. The detector
// may join partway through a case, which is how a release without a seen press is produced.
enum class Act { PointerDown, PointerUp, TouchDown, TouchUp, AddDetector };

struct Step {
    double at;  // wall-clock seconds after the origin; steps with the same time share a frame
    Act act;
    Vec2 position{0.0f};
    int finger = 0;
};

struct GestureCase {
    const char* name;
    std::vector<Step> steps;            // without AddDetector the detector is there from the start
    std::vector<std::string> expected;  // directions, in the order raised
    Vec2 startAfter;                    // where the detector's gesture start is left
};

// The cases pin the limits from both sides: a move of exactly 50 raises nothing, 51 (x from 100 to
// 49) does, and 0.3 s still counts while 0.4 s does not. A release within the time moves the start
// even when it raises nothing; a late one leaves it at the press. y grows upwards, so 300 to 420
// is "up". In the last case finger 1's release is measured from finger 0's press: 120 to the right
// in 0.16 s.
const GestureCase kGestures[] = {
    {"quick drag right",
     {{0.0, Act::PointerDown, {100, 500}}, {0.2, Act::PointerUp, {220, 510}}},
     {"right"},
     {220, 510}},
    {"too slow: the start stays",
     {{0.0, Act::PointerDown, {100, 500}}, {0.4, Act::PointerUp, {220, 510}}},
     {},
     {100, 500}},
    {"exactly the threshold on both axes",
     {{0.0, Act::PointerDown, {100, 500}}, {0.2, Act::PointerUp, {150, 450}}},
     {},
     {150, 450}},
    {"exactly the time threshold counts",
     {{0.0, Act::PointerDown, {100, 500}}, {0.3, Act::PointerUp, {49, 500}}},
     {"left"},
     {49, 500}},
    {"diagonal: horizontal then vertical",
     {{0.0, Act::PointerDown, {300, 300}}, {0.25, Act::PointerUp, {200, 420}}},
     {"left", "up"},
     {200, 420}},
    {"down and right",
     {{0.0, Act::PointerDown, {300, 300}}, {0.1, Act::PointerUp, {400, 200}}},
     {"right", "down"},
     {400, 200}},
    {"one release reported as pointer and touch",
     {{0.0, Act::PointerDown, {300, 300}},
      {0.0, Act::TouchDown, {300, 300}},
      {0.25, Act::PointerUp, {200, 420}},
      {0.25, Act::TouchUp, {200, 420}}},
     {"left", "up"},
     {200, 420}},
    {"press and release in one frame",
     {{0.0, Act::PointerDown, {100, 500}}, {0.0, Act::PointerUp, {300, 500}}},
     {},
     {300, 500}},
    {"touch works like the pointer",
     {{0.0, Act::TouchDown, {100, 500}, 3}, {0.2, Act::TouchUp, {100, 380}, 3}},
     {"down"},
     {100, 380}},
    {"release whose press came before the detector",
     {{0.0, Act::PointerDown, {100, 500}}, {0.02, Act::AddDetector}, {0.1, Act::PointerUp, {300, 500}}},
     {},
     {0, 0}},
    {"release measured from an older press within the time",
     {{0.0, Act::TouchDown, {500, 500}, 1},
      {0.02, Act::AddDetector},
      {0.04, Act::TouchDown, {100, 500}, 0},
      {0.2, Act::TouchUp, {220, 500}, 1}},
     {"right"},
     {220, 500}},
};

// Plays the case's steps, one frame per distinct time, and returns what was raised
// and logged, in order.
struct GestureRun : OwnScene {
    std::vector<std::string> journal;
    // Null until addDetector runs; the test reads it after the run, so every case must end up with
    // a detector.
    std::shared_ptr<moveandswipe> swipe;

    explicit GestureRun(const GestureCase& c) {
        // Only lines that are exactly a direction are kept, so other log output cannot upset the
        // comparison.
        game.engine().log().setSink([this](std::string_view line) {
            for (const char* direction : {"right", "left", "up", "down"})
                if (line == direction) journal.emplace_back(line);
        });
        bool late = false;
        for (const Step& s : c.steps) late = late || s.act == Act::AddDetector;
        if (!late) addDetector();
        // No increment here: the inner loop always consumes at least the step that supplied the
        // time. Times are compared exactly, so steps meant to share a frame need the same literal.
        for (std::size_t i = 0; i < c.steps.size();) {
            const double at = c.steps[i].at;
            for (; i < c.steps.size() && c.steps[i].at == at; ++i) {
                const Step& s = c.steps[i];
                switch (s.act) {
                    case Act::PointerDown:
                        driver.pointerDown(s.position);
                        break;
                    case Act::PointerUp:
                        driver.pointerUp(s.position);
                        break;
                    case Act::TouchDown:
                        driver.touchDown(s.finger, s.position);
                        break;
                    case Act::TouchUp:
                        driver.touchUp(s.finger, s.position);
                        break;
                    case Act::AddDetector:
                        addDetector();
                        break;
                }
            }
            // Only one 0.02 s frame runs per distinct time, however far the wall clock jumps, so a
            // gesture timed by summed frame times would come out too short.
            frameAt(at);
        }
    }
    // The game belongs to the base and outlives the journal, so the sink has to go first.
    ~GestureRun() { game.engine().log().setSink({}); }  // the sink writes into this run

    void addDetector() {
        swipe = holder->addComponent<moveandswipe>();
        swipe->OnSwipeLeft.add([this] { journal.push_back("OnSwipeLeft"); });
        swipe->OnSwipeRight.add([this] { journal.push_back("OnSwipeRight"); });
        swipe->OnSwipeUp.add([this] { journal.push_back("OnSwipeUp"); });
        swipe->OnSwipeDown.add([this] { journal.push_back("OnSwipeDown"); });
    }
};

// Needs a non-empty, lowercase ASCII word: "left" becomes "OnSwipeLeft".
std::string eventOf(const std::string& direction) {
    std::string name = direction;
    name[0] = static_cast<char>(name[0] - 'a' + 'A');
    return "OnSwipe" + name;
}

TEST(SwipeTest, GesturesRaiseTheirSwipesEachBeforeItsLogLine) {
    for (const GestureCase& c : kGestures) {
        SCOPED_TRACE(c.name);
        GestureRun run(c);
        // {"left", "up"} expands to OnSwipeLeft, left, OnSwipeUp, up; a swipe raised twice or
        // logged before its event fails.
        std::vector<std::string> expected;
        for (const std::string& direction : c.expected) {
            expected.push_back(eventOf(direction));
            expected.push_back(direction);
        }
        EXPECT_EQ(run.journal, expected);
        EXPECT_EQ(run.swipe->gestureStart(), c.startAfter);
    }
}

}  // namespace
}  // namespace cf::game::test
