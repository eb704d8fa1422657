// The player's controls in a headless game, with no SDL: the keyboard's arrows
// (through the interface) and the controller (through PlayerControls) move one focus.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/headless/headless_game.h"
#include "engine/ui/player_controls.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "support/driver.h"

namespace cf {
namespace {

const char* const kRow[] = {"West", "Centre", "East"};

// Three buttons in a row through the middle of a 1280 x 720 canvas.
void buildRow(Scene& scene) {
    GameObject& root = scene.createObject("Canvas");
    root.addComponent<Canvas>();
    root.addComponent<RectTransform>();
    const std::pair<const char*, float> buttons[] = {{"West", -400}, {"Centre", 0}, {"East", 400}};
    for (const auto& [name, x] : buttons) {
        GameObject& object = scene.createObject(name, &root);
        auto rect = object.addComponent<RectTransform>();
        rect->anchoredPosition = {x, 0};
        rect->sizeDelta = {200, 100};
        object.addComponent<Image>();
        object.addComponent<Button>();
    }
}

struct ControlsRow {
    ControlsRow() : driver(game), controls(game.engine().input(), game.engine().scenes(), game.engine().ui().focus()) {
        game.engine().scenes().registerScene("row", 0, buildRow);
        game.engine().scenes().loadScene("row");
        game.step();
        for (const char* name : kRow) probe.watch(button(name), name);
    }
    Button& button(const char* name) { return *driver.get(name).getComponent<Button>(); }
    std::vector<std::string> focusedNames() {
        std::vector<std::string> names;
        for (const char* name : kRow)
            if (button(name).focused) names.push_back(name);
        return names;
    }
    void frame() {
        controls.update(game.frameSeconds());
        game.step();
    }
    void arrow(Key key) {
        driver.keyDown(key);
        frame();
        driver.keyUp(key);
        frame();
    }
    void pad(PadButton which) {
        controls.padButton(0, which, true);
        controls.padButton(0, which, false);
        frame();
    }

    HeadlessGame game;
    test::Driver driver;
    test::ButtonProbe probe;
    PlayerControls controls;
};

TEST(PlayerControls, TheArrowKeysAndTheControllerMoveOneFocus) {
    struct Step {
        const char* by;  // "key" or "pad"
        Key key;
        PadButton pad;
        const char* focused;
    };
    const Step steps[] = {
        {"pad", Key::Right, PadButton::DpadRight, "Centre"},  // the first move: nearest the middle
        {"key", Key::Right, PadButton::DpadRight, "East"},    // the keyboard goes on from there
        {"pad", Key::Left, PadButton::DpadLeft, "Centre"},    // and the controller from where it left it
        {"key", Key::Left, PadButton::DpadLeft, "West"},     {"pad", Key::Right, PadButton::DpadRight, "Centre"},
    };
    ControlsRow row;
    for (const Step& step : steps) {
        if (std::string(step.by) == "key")
            row.arrow(step.key);
        else
            row.pad(step.pad);
        EXPECT_EQ(row.focusedNames(), std::vector<std::string>{step.focused}) << step.by;
        EXPECT_EQ(row.controls.focusedButton(), &row.button(step.focused)) << step.by;
    }
    // A clicks the button the keyboard and the controller share.
    row.controls.padButton(0, PadButton::A, true);
    row.frame();
    EXPECT_FALSE(row.game.engine().input().current().key(Key::Space)) << "A clicks instead of jumping";
    row.controls.padButton(0, PadButton::A, false);
    row.frame();
    EXPECT_EQ(row.probe.lines(), (std::vector<std::string>{"Centre:press", "Centre:release", "Centre:click"}));
}

// The scenes keep their buttons as they are added, so a focus set on a button's own
// flag is found without a walk: on a button there from the start, on one added while
// the scene runs, and not on one destroyed or hidden.
TEST(PlayerControls, AFocusSetOnTheButtonItselfIsFoundWhereverTheButtonCameFrom) {
    ControlsRow row;
    EXPECT_EQ(row.controls.focusedButton(), nullptr);
    row.button("East").focused = true;
    EXPECT_EQ(row.controls.focusedButton(), &row.button("East"));
    row.button("East").focused = false;
    EXPECT_EQ(row.controls.focusedButton(), nullptr);

    Scene& scene = *row.game.engine().scenes().activeScene();
    GameObject& late = scene.createObject("Late", scene.find("Canvas"));
    auto rect = late.addComponent<RectTransform>();
    rect->anchoredPosition = {0, 250};
    rect->sizeDelta = {200, 100};
    late.addComponent<Image>();
    auto lateButton = late.addComponent<Button>();
    row.frame();
    lateButton->focused = true;
    EXPECT_EQ(row.controls.focusedButton(), lateButton.get());

    late.setActive(false);
    EXPECT_EQ(row.controls.focusedButton(), nullptr) << "a hidden button loses the focus";
    EXPECT_FALSE(lateButton->focused);
    late.setActive(true);
    lateButton->focused = true;
    EXPECT_EQ(row.controls.focusedButton(), lateButton.get());
    destroyObject(late);
    EXPECT_EQ(row.controls.focusedButton(), nullptr) << "a destroyed button is never the focus";
    row.frame();
    row.button("West").focused = true;
    EXPECT_EQ(row.controls.focusedButton(), &row.button("West"));
}

TEST(PlayerControls, ThePlayersKeysStandInForTheGamesAndFocusLossLetsGoOfThem) {
    ControlsRow row;
    KeyBindings keys;
    keys.jump = Key::W;
    keys.colour = Key::E;
    row.controls.setKeyBindings(keys);
    const Input& input = row.game.engine().input().current();

    row.controls.keyDown(Key::W);
    row.controls.keyDown(Key::E);
    row.controls.keyDown(Key::Space);  // bound to nothing now
    row.frame();
    EXPECT_TRUE(input.key(Key::Space)) << "W jumps";
    EXPECT_TRUE(input.key(Key::C)) << "E switches colour";
    EXPECT_FALSE(input.key(Key::W));

    int pauses = 0;
    row.controls.onPauseRequest = [&pauses] { ++pauses; };
    row.controls.focusLost();
    row.frame();
    EXPECT_FALSE(input.key(Key::Space));
    EXPECT_FALSE(input.key(Key::C));
    EXPECT_EQ(pauses, 1);
}

}  // namespace
}  // namespace cf
