// COLOUR switches when the finger or the mouse button goes down, as JUMP jumps: the
// tap's length is no delay, the lift switches nothing more, and a thumb that slides
// off the button keeps the switch.
#include "run_fixture.h"

namespace cf::game::test {
namespace {

enum class Lift { OnTheButton, SlidOff };

struct PressCase {
    const char* what;
    bool touch;  // a finger (else the mouse)
    Lift lift;
};

const PressCase kPresses[] = {
    {"mouse, let go on the button", false, Lift::OnTheButton},
    {"finger, lifted on the button", true, Lift::OnTheButton},
    {"finger, slid off before it lifts", true, Lift::SlidOff},
};

TEST_F(RunTest, ColourSwitchesOnTheWayDownAndTheLiftChangesNothing) {
    for (const PressCase& c : kPresses) {
        SCOPED_TRACE(c.what);
        installGame(engine().runtime());
        startRun(2, 0, 3);  // blue/green
        untilLive();
        ASSERT_FALSE(ship().isbluee);
        const Vec2 centre = driver.centreOf("btncolor");
        constexpr int kFinger = 4;
        if (c.touch)
            driver.touchDown(kFinger, centre);
        else
            driver.pressButton("btncolor");
        driver.step();
        EXPECT_TRUE(ship().isbluee) << "no switch on the way down";
        EXPECT_TRUE(model().compareTag("blue"));
        const Vec2 away{centre.x, centre.y + 400.0f};  // well above the bar, on no button
        if (c.lift == Lift::SlidOff) {
            driver.touchMove(kFinger, away);
            driver.step();
        }
        if (c.touch)
            driver.touchUp(kFinger, c.lift == Lift::SlidOff ? away : centre);
        else
            driver.releaseButton("btncolor");
        driver.step(2);
        EXPECT_TRUE(ship().isbluee) << "the lift switched again";
        EXPECT_TRUE(model().compareTag("blue"));
    }
}

}  // namespace
}  // namespace cf::game::test
