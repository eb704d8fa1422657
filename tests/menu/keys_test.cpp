// The menu from the keyboard: the arrow keys move a visible focus between the
// buttons a click could reach, Enter presses the focused one as a click would, and
// a panel's default button takes Space and Enter.
#include <gtest/gtest.h>

#include <string>

#include "menu/menu_fixture.h"
#include "platform/input.h"
#include "platform/ui.h"

namespace cf::game::test {
namespace {

struct MenuKeysTest : MenuTest {
    // The name of the one focused button, "" for none; fails on two.
    std::string focused() {
        std::string name;
        for (GameObject* object : engine().scenes().liveObjects()) {
            const auto* button = object->getComponent<Button>();
            if (!button || !button->focused) continue;
            EXPECT_EQ(name, "") << "two buttons focused";
            name = object->name();
        }
        return name;
    }
    void tap(Key key) {
        driver.keyTap(key);
        settle();
    }
};

TEST_F(MenuKeysTest, ArrowsMoveTheFocusAndEnterPressesIt) {
    openMenu();
    settle();
    EXPECT_EQ(focused(), "");
    tap(Key::Down);  // the first move takes the button nearest the middle
    EXPECT_EQ(focused(), "btnPlay");
    tap(Key::Down);
    EXPECT_EQ(focused(), "btnLeaderboard");
    tap(Key::Down);
    EXPECT_EQ(focused(), "btnSettings");
    tap(Key::Up);
    tap(Key::Up);
    EXPECT_EQ(focused(), "btnPlay");

    tap(Key::Return);  // as a click on PLAY: the showroom
    EXPECT_TRUE(shown("goShipSelUI"));
    EXPECT_FALSE(shown("goShipMenu"));
    EXPECT_EQ(focused(), "") << "a hidden button keeps no focus";
    tap(Key::Down);
    ASSERT_EQ(focused(), "buttonchangecolor");
    tap(Key::Return);  // as a click on COLOUR: the colour mode, which names the pair
    EXPECT_TRUE(shown("titlechangecolor"));
    EXPECT_EQ(label("colour pair"), "RED / ORANGE");
}

TEST_F(MenuKeysTest, APanelTakesTheFocusFromWhatItCoversAndItsDefaultTakesSpace) {
    openMenu();
    settle();
    tap(Key::Down);
    ASSERT_EQ(focused(), "btnPlay");
    click("btnResetProgress");
    ASSERT_TRUE(shown("resetpanel"));
    EXPECT_EQ(focused(), "") << "PLAY is under the panel";
    tap(Key::Return);  // nothing focused: the default, Cancel
    EXPECT_FALSE(shown("resetpanel"));
    EXPECT_TRUE(store().hasKey(commonfunction::levelKey(0))) << "Cancel keeps the progress";

    click("btnResetProgress");
    tap(Key::Left);
    tap(Key::Left);
    ASSERT_EQ(focused(), "btnReset");
    tap(Key::Space);  // Space is the default's only: it cancels, whatever has the focus
    EXPECT_FALSE(shown("resetpanel"));
    EXPECT_TRUE(store().hasKey(commonfunction::levelKey(0)));
}

}  // namespace
}  // namespace cf::game::test
