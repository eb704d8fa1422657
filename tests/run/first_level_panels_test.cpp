// Level 1's HOW TO FLY and READY? panels take every key and touch while they are
// up: Space and Enter press their button, C and the JUMP button do nothing, and
// the ship behind them neither jumps nor changes colour. They open once per run.
#include <functional>
#include <string>

#include "run_fixture.h"

namespace cf::game::test {
namespace {

struct FirstLevelPanels : RunTest {
    bool shown(const char* name) { return driver.get(name).activeSelf(); }
    float height() { return ship().transform().position().y; }
    void untilInstruction() {
        startRun(1);
        ASSERT_TRUE(driver.runUntil([&] { return shown("panelinstruction"); }, 120));
        game.step(40);  // the ship has settled on the first block
        ASSERT_TRUE(shown("panelinstruction"));
    }
    // Holds `key` for `frames` frames, then lets it go and runs one frame.
    void hold(Key key, int frames) {
        driver.keyDown(key);
        game.step(frames);
        driver.keyUp(key);
        game.step();
    }
};

// One row per way a player may poke at the panels; each ends on the panel it names.
struct PanelCase {
    const char* name;
    std::function<void(FirstLevelPanels&)> act;
    const char* panelAfter;  // the panel up afterwards; nullptr: the count has begun
};

TEST_F(FirstLevelPanels, KeysAndTouchesGoToThePanelNotTheShip) {
    const auto touchJump = [](FirstLevelPanels& t) {
        const Vec2 at = t.driver.centreOf("btnjump");
        t.driver.touchDown(3, at);
        t.game.step(20);
        t.driver.touchUp(3, at);
        t.game.step();
    };
    const PanelCase cases[] = {
        {"C on HOW TO FLY", [](FirstLevelPanels& t) { t.driver.keyTap(Key::C); }, "panelinstruction"},
        {"Space held on HOW TO FLY presses OK on release", [](FirstLevelPanels& t) { t.hold(Key::Space, 30); },
         "paneltutorial"},
        {"Enter on HOW TO FLY", [](FirstLevelPanels& t) { t.driver.keyTap(Key::Return); }, "paneltutorial"},
        {"a touch where JUMP lies, under HOW TO FLY", touchJump, "panelinstruction"},
        {"C then Space on HOW TO FLY, C then Space on READY?",
         [](FirstLevelPanels& t) {
             for (int panel = 0; panel < 2; ++panel) {
                 t.driver.keyTap(Key::C);
                 t.hold(Key::Space, 10);
             }
         },
         nullptr},
        {"OK, then Space held on READY? through the count's first frames",
         [](FirstLevelPanels& t) {
             t.driver.click("btnInstructionOk");
             t.hold(Key::Space, 25);
         },
         nullptr},
    };
    for (const PanelCase& c : cases) {
        SCOPED_TRACE(c.name);
        installGame(engine().runtime());
        untilInstruction();
        const std::string material = modelMaterial();
        const float rest = height();
        const bool blue = ship().isbluee;
        c.act(*this);
        if (c.panelAfter) {
            EXPECT_TRUE(shown(c.panelAfter));
            EXPECT_EQ(session().countdown, 3.0f);
        } else {
            EXPECT_FALSE(shown("panelinstruction"));
            EXPECT_FALSE(shown("paneltutorial"));
            EXPECT_LT(session().countdown, 3.0f) << "Start was pressed: the count runs";
        }
        EXPECT_NEAR(height(), rest, 0.02f) << "the ship moved behind a panel";
        EXPECT_EQ(ship().isbluee, blue);
        EXPECT_EQ(modelMaterial(), material);
        // Through the count and well into the live run: no end came of those keys.
        if (!c.panelAfter) {
            untilLive();
            game.step(30);
        }
        EXPECT_EQ(ship().endCause, RunEndCause::None);
        EXPECT_FALSE(shown("GAME"));
    }
}

// What the keys do after the panels is what they always did: Space jumps in the
// count, C switches in the count.
TEST_F(FirstLevelPanels, AfterThePanelsTheKeysFlyTheShipInTheCount) {
    untilInstruction();
    driver.keyTap(Key::Return);
    driver.keyTap(Key::Return);
    ASSERT_FALSE(shown("paneltutorial"));
    ASSERT_GT(session().countdown, 1.0f);
    const bool blue = ship().isbluee;
    driver.keyTap(Key::C);
    EXPECT_NE(ship().isbluee, blue);
    const float rest = height();
    driver.keyDown(Key::Space);
    game.step(10);
    EXPECT_GT(height(), rest + 0.2f) << "Space jumps in the count";
    driver.keyUp(Key::Space);
    game.step();
}

// A quick player: OK 0.2 s after HOW TO FLY appears, Start at once; no panel may
// come back, neither in the count nor once the run is live.
TEST_F(FirstLevelPanels, TheTutorialOpensOncePerRunStart) {
    for (const bool restart : {false, true}) {
        SCOPED_TRACE(restart ? "after a restart" : "first start");
        if (restart) {
            controller().gameover();  // Retry: the level again, at once
            game.step(2);
        } else {
            startRun(1);
        }
        int opened = 0;
        bool wasUp = false;
        for (int frame = 0; frame < 600 && session().countdown != 0.0f; ++frame) {
            const bool up = shown("panelinstruction");
            opened += up && !wasUp ? 1 : 0;
            wasUp = up;
            if (up && opened == 1) {
                game.step(12);  // 0.2 s
                driver.click("btnInstructionOk");
                driver.click("btnTutorialStart");
                wasUp = false;
                continue;
            }
            game.step();
        }
        ASSERT_EQ(session().countdown, 0.0f) << "the run never went live";
        EXPECT_EQ(opened, 1);
        for (int frame = 0; frame < 120; ++frame) {
            game.step();
            ASSERT_FALSE(shown("panelinstruction")) << "HOW TO FLY back over the live run, frame " << frame;
            ASSERT_FALSE(shown("paneltutorial")) << "READY? back over the live run, frame " << frame;
        }
    }
}

}  // namespace
}  // namespace cf::game::test
