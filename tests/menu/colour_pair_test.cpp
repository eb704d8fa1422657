// The colour picker names the pair a colour launches, as the run reads it off the
// ship's material.
#include <gtest/gtest.h>

#include "menu/ColourPairLabel.h"
#include "menu/menu_fixture.h"

namespace cf::game::test {
namespace {

// An exact table, not a prefix match: the " (Instance)" suffix is accepted, but "SpaceshipRedder"
// must give an empty string although it begins with a known name. "SpaceshipBluea" and
// "SpaceshipRPuprle" are matched as spelled, so tidying them here would test other names.
TEST(ColourPairName, EachShipMaterialNamesItsPair) {
    const struct {
        const char* material;
        const char* pair;
    } cases[] = {{"SpaceshipRed", "RED / ORANGE"},
                 {"SpaceshipOrange (Instance)", "RED / ORANGE"},
                 {"SpaceshipBluea", "BLUE / GREEN"},
                 {"SpaceshipGreen (Instance)", "BLUE / GREEN"},
                 {"SpaceshipBlack", "BLACK / PURPLE"},
                 {"SpaceshipRPuprle (Instance)", "BLACK / PURPLE"},
                 {"SpaceshipRedder", ""},
                 {"Padlock", ""}};
    for (const auto& c : cases) EXPECT_EQ(colourPairName(c.material), c.pair) << c.material;
}

TEST_F(MenuTest, ThePickerShowsThePairOfTheShownColour) {
    openMenu();
    settle();
    openShowroom();
    click("buttonchangecolor");
    ASSERT_TRUE(shown("colour pair"));
    EXPECT_EQ(label("colour pair"), "RED / ORANGE");
    // Neighbouring colours share a pair, so the label changes on every second click: from index 0,
    // one click reaches 1, still RED / ORANGE, and the next reaches 2.
    click("btncolorchangeship2");
    click("btncolorchangeship2");
    EXPECT_EQ(label("colour pair"), "BLUE / GREEN");
    click("btncolorchangeship2");
    click("btncolorchangeship2");
    EXPECT_EQ(label("colour pair"), "BLACK / PURPLE");
}

}  // namespace
}  // namespace cf::game::test
