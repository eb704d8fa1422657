// Presses, releases and clicks delivered through a real scene in the headless game.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/headless/headless_game.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "support/driver.h"

namespace cf {
namespace {

using test::ButtonProbe;
using test::Driver;
using Lines = std::vector<std::string>;

// Leaves the anchors at their defaults, so the position is counted from the parent's centre, not
// the canvas's. A-icon at (0, 0) therefore sits in the middle of A.
GameObject& widget(Scene& scene, GameObject& parent, const char* name, Vec2 position, Vec2 size) {
    GameObject& object = scene.createObject(name, &parent);
    auto rect = object.addComponent<RectTransform>();
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return object;
}

GameObject& button(Scene& scene, GameObject& parent, const char* name, Vec2 position, Vec2 size = {200, 100}) {
    GameObject& object = widget(scene, parent, name, position, size);
    object.addComponent<Image>();
    object.addComponent<Button>();
    return object;
}

GameObject& canvas(Scene& scene, const char* name, int sortOrder) {
    GameObject& object = scene.createObject(name);
    object.addComponent<Canvas>()->sortOrder = sortOrder;
    object.addComponent<RectTransform>();
    return object;
}

// Must match the buttons made in buildTestScreen: Screen looks up each name, and a missing one
// throws. A-icon, Glass and Blocker are left out because they carry no Button.
const char* const kButtons[] = {"A",   "B",     "Disabled", "Low",   "High",   "Hidden", "Covered",
                                "Top", "Under", "HoldL",    "HoldR", "Killer", "Victim", "Bomb"};

// Positions are anchored offsets from the centre of a 1280 x 720 canvas.
void buildTestScreen(Scene& scene) {
    // Built first but drawn over the base canvas: sort order decides.
    GameObject& overlay = canvas(scene, "Overlay", 1);
    // Shares its centre with Under and is larger, so no part of Under can be reached.
    button(scene, overlay, "Top", {-500, -250}, {150, 150});

    GameObject& base = canvas(scene, "Base", 0);
    GameObject& a = button(scene, base, "A", {-300, 0});
    widget(scene, a, "A-icon", {0, 0}, {80, 80}).addComponent<Image>();  // a press on it climbs to A
    button(scene, base, "B", {300, 0});
    widget(scene, base, "Glass", {300, 0}, {400, 200}).addComponent<Image>()->raycastTarget = false;
    button(scene, base, "Disabled", {0, 200}).getComponent<Button>()->interactable = false;
    button(scene, base, "Low", {0, -200});
    // High reaches 50 units to each side of the shared centre and Low reaches 100, so a tap 80 to
    // the right passes High and lands on Low.
    button(scene, base, "High", {0, -200}, {100, 50});  // later sibling: on top of Low
    button(scene, base, "Hidden", {300, 200}).setActive(false);
    button(scene, base, "Covered", {-300, 200});
    widget(scene, base, "Blocker", {-300, 200}, {250, 150}).addComponent<Image>();
    button(scene, base, "Under", {-500, -250}, {100, 100});
    button(scene, base, "HoldL", {-560, 300}, {120, 80});
    button(scene, base, "HoldR", {560, 300}, {120, 80});
    GameObject& killer = button(scene, base, "Killer", {500, 0}, {100, 100});
    GameObject& victim = button(scene, base, "Victim", {500, 150}, {100, 100});
    // Capturing by reference is fine only while the scene keeps Victim: hiding it leaves the
    // object in place.
    killer.getComponent<Button>()->onPress.add([&victim] { victim.setActive(false); });
    GameObject& bomb = button(scene, base, "Bomb", {500, -150}, {100, 100});
    // Destroys the button while its own release is being raised, so the input code has to check
    // that it is still live before it raises a click.
    bomb.getComponent<Button>()->onRelease.add([&bomb] { destroyObject(bomb); });
}

struct Screen {
    explicit Screen(Vec2 size = {1280, 720}) : game(options(size)), driver(game) {
        game.engine().scenes().registerScene("ui", 0, buildTestScreen);
        game.engine().scenes().loadScene("ui");
        game.step();  // the load switches at the end of this frame
        // Only possible after the step above, since the buttons do not exist before the load.
        // Hidden is watched too, as the lookup takes inactive objects, so a wrong press on it
        // would show in the log.
        for (const char* name : kButtons) probe.watch(*driver.get(name).getComponent<Button>(), name);
    }
    // Static because it runs while the first member is being built, before there is a complete
    // Screen to call it on.
    static HeadlessOptions options(Vec2 size) {
        HeadlessOptions o;
        o.screenSize = size;
        return o;
    }
    Button& buttonNamed(const char* name) { return *driver.get(name).getComponent<Button>(); }

    // The order matters: members are built as declared, and the driver keeps a reference to the
    // game, so the game must come first and be destroyed last.
    HeadlessGame game;
    Driver driver;
    ButtonProbe probe;
};

// One scripted input and the full log it must leave. An empty list means that no button may raise
// anything.
struct DispatchCase {
    const char* name;
    std::function<void(Screen&)> play;
    Lines expected;
};

// clang-format off
const std::vector<DispatchCase> kDispatchCases = {
    {"a click is a press and a release on the same button",
     [](Screen& s) { s.driver.click("A"); }, {"A:press", "A:release", "A:click"}},
    {"press on A, release on B: A is released, nothing is clicked",
     [](Screen& s) {
         s.driver.pressButton("A");
         s.driver.step();
         // Moves the mouse to B's centre and lets go there. The release still belongs to A, which
         // took the press, and B gets nothing because it was never pressed.
         s.driver.releaseButton("B");
         s.driver.step();
     },
     {"A:press", "A:release"}},
    {"leaving the button and coming back before the release still clicks",
     [](Screen& s) {
         s.driver.pressButton("A");
         s.driver.step();
         // A point in the bottom-left corner, where no widget lies. Leaving logs nothing and does
         // not end the press; only where the pointer is at the release decides about the click.
         s.driver.pointerMove({5, 5});
         s.driver.step();
         s.driver.releaseButton("A");
         s.driver.step();
     },
     {"A:press", "A:release", "A:click"}},
    {"press and release inside one frame is a click",
     [](Screen& s) {
         const Vec2 at = s.driver.centreOf("B");
         // With no step in between, both events go into the same snapshot, and neither may hide
         // the other.
         s.driver.pointerDown(at);
         s.driver.pointerUp(at);
         s.driver.step();
     },
     {"B:press", "B:release", "B:click"}},
    {"a non-interactable button gets nothing", [](Screen& s) { s.driver.click("Disabled"); }, {}},
    {"the later of two overlapping buttons wins",
     [](Screen& s) { s.driver.click("High"); }, {"High:press", "High:release", "High:click"}},
    {"outside the top button the one below is hit",
     [](Screen& s) { s.driver.tap(s.driver.centreOf("Low") + Vec2{80, 0}); },
     {"Low:press", "Low:release", "Low:click"}},
    {"an inactive button is not hit", [](Screen& s) { s.driver.tap(s.driver.centreOf("Hidden")); }, {}},
    {"a press on a plain image over a button is swallowed",
     [](Screen& s) { s.driver.tap(s.driver.centreOf("Covered")); }, {}},
    {"an image that is no raycast target lets the press through",
     [](Screen& s) { s.driver.click("B"); }, {"B:press", "B:release", "B:click"}},
    {"a canvas of higher sort order is on top though built first",
     [](Screen& s) { s.driver.tap(s.driver.centreOf("Under")); }, {"Top:press", "Top:release", "Top:click"}},
    {"two touches hold two buttons at once, each released by its own finger",
     [](Screen& s) {
         s.driver.pressButton("HoldL", 0);
         s.driver.pressButton("HoldR", 1);
         // Three frames of holding must not repeat the press, so the log has a single press line
         // for each button.
         s.driver.step(3);
         EXPECT_TRUE(s.buttonNamed("HoldL").isPressed());
         EXPECT_TRUE(s.buttonNamed("HoldR").isPressed());
         // Only finger 0 lifts. HoldR belongs to finger 1 and must stay pressed until that finger
         // ends.
         s.driver.releaseButton("HoldL", 0);
         s.driver.step();
         EXPECT_FALSE(s.buttonNamed("HoldL").isPressed());
         EXPECT_TRUE(s.buttonNamed("HoldR").isPressed());
         s.driver.releaseButton("HoldR", 1);
         s.driver.step();
         EXPECT_FALSE(s.buttonNamed("HoldR").isPressed());
     },
     {"HoldL:press", "HoldR:press", "HoldL:release", "HoldL:click", "HoldR:release", "HoldR:click"}},
    {"a touch that begins and ends between two frames still clicks",
     [](Screen& s) {
         const Vec2 at = s.driver.centreOf("A");
         s.driver.touchDown(4, at);
         s.driver.touchUp(4, at);
         // The log is read after two frames, so the case holds whether the release is delivered in
         // the first or the second.
         s.driver.step(2);
     },
     {"A:press", "A:release", "A:click"}},
    {"a canceled touch releases without a click",
     [](Screen& s) {
         s.driver.pressButton("A", 2);
         s.driver.step();
         // The touch ends at A's own centre, so it is the cancel alone, not the position, that
         // withholds the click.
         s.driver.touchCancel(2, s.driver.centreOf("A"));
         s.driver.step();
     },
     {"A:press", "A:release"}},
    {"losing focus while the mouse holds a button releases it without a click",
     [](Screen& s) {
         s.driver.pressButton("A");
         s.driver.step();
         // Lets go of the input without moving the pointer, which is still over A; an ordinary
         // release here would have clicked.
         s.driver.game().engine().input().releaseAll();
         s.driver.step();
     },
     {"A:press", "A:release"}},
    {"while a finger is down a mouse press is left to the touches",
     [](Screen& s) {
         s.driver.pressButton("A", 0);
         // B can be pressed and passes the driver's check, but with finger 0 down in the same
         // frame the mouse is ignored, so no line for B appears, not even a release.
         s.driver.pressButton("B");
         s.driver.step();
         s.driver.releaseButton("B");
         s.driver.releaseButton("A", 0);
         s.driver.step();
     },
     {"A:press", "A:release", "A:click"}},
    {"a press handler that hides another button stops a press on it in the same frame",
     [](Screen& s) {
         const Vec2 victim = s.driver.centreOf("Victim");
         s.driver.pressButton("Killer", 0);
         // Both touches arrive in one snapshot. Killer's press is handled first and hides Victim,
         // so the second touch finds nothing to press and its release below logs nothing either.
         s.driver.touchDown(1, victim);
         s.driver.step();
         s.driver.releaseButton("Killer", 0);
         s.driver.touchUp(1, victim);
         s.driver.step();
     },
     {"Killer:press", "Killer:release", "Killer:click"}},
    {"a button destroyed by its release handler is not clicked",
     [](Screen& s) { s.driver.click("Bomb"); }, {"Bomb:press", "Bomb:release"}},
};
// clang-format on

TEST(UiInput, PressesReleasesAndClicksReachTheRightButtons) {
    for (const DispatchCase& test : kDispatchCases) {
        SCOPED_TRACE(test.name);
        // A new screen for every case, since some leave a button hidden or destroyed.
        Screen screen;
        test.play(screen);
        EXPECT_EQ(screen.probe.lines(), test.expected);
    }
}

// Hand-computed window positions, so the hit test and the canvas scale are checked
// against numbers rather than against each other.
TEST(UiInput, HitTestFollowsTheCanvasScale) {
    // At 800 x 600 the scale is 0.625 and the canvas 960 units tall, which puts High's centre at
    // (640, 280) and in the window at (400, 175). The miss (660, 240) is really (1056, 384) in
    // units, where nothing takes a press, yet taken unscaled it would fall inside Low.
    struct Row {
        Vec2 screen;
        Vec2 tap;   // the centre of "High": canvas units (640, 160) from the bottom of the canvas, scaled
        Vec2 miss;  // empty at this scale; read as canvas units unscaled it would be inside "Low"
    };
    // clang-format off
    const Row rows[] = {
        {{1280, 720}, {640, 160}, {640, 50}},
        {{1920, 1080}, {960, 240}, {725, 160}},
        {{800, 600}, {400, 175}, {660, 240}},  // the canvas is 1280 x 960 units
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.screen.x << "x" << row.screen.y);
        Screen screen(row.screen);
        screen.driver.tap(row.tap);
        // Goes into the same log as the tap before it, so the single click on High below also
        // proves that this one reached no button.
        screen.driver.tap(row.miss);
        EXPECT_EQ(screen.probe.lines(), (Lines{"High:press", "High:release", "High:click"}));
        // Checks the opposite direction, from canvas to window, against the same hand-computed
        // point.
        const Vec2 centre = UiInput::screenCenterOf(screen.driver.get("High"), row.screen);
        EXPECT_NEAR(centre.x, row.tap.x, 0.01f);
        EXPECT_NEAR(centre.y, row.tap.y, 0.01f);
    }
}

// The points in the messages are window pixels: Covered lies at 640 - 300 = 340 and 360 + 200 =
// 560, as the scale is 1 here.
TEST(Driver, RefusesButtonsThatCannotBePressed) {
    Screen screen;
    const struct {
        const char* name;
        const char* message;
    } rows[] = {
        {"NoSuchButton", "no live object named 'NoSuchButton'"},
        {"Hidden", "'Hidden' is not active"},
        {"Covered", "'Covered' is covered at (340.0, 560.0) by 'Blocker'"},
        {"Under", "'Under' is covered at (140.0, 110.0) by 'Top'"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        try {
            screen.driver.click(row.name);
            // Reached only when nothing was thrown. It records a failure without leaving the test,
            // so the remaining rows still run.
            ADD_FAILURE() << "click went through";
        } catch (const test::DriverError& error) {
            EXPECT_EQ(std::string(error.what()), row.message);
        }
    }
    // The refusal has to come before any input is sent: a click on Under that went ahead would
    // have left Top's lines here.
    EXPECT_TRUE(screen.probe.lines().empty());
}

}  // namespace
}  // namespace cf
