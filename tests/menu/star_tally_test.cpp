// The grid shows each level's stars and medal, and the start screen and showroom the
// total of stars, from the run records; a reset clears them while the menu is open.
#include <gtest/gtest.h>

#include "menu/StarTally.h"
#include "menu/menu_fixture.h"
#include "platform/run_stats.h"
#include "platform/ui.h"

namespace cf::game::test {
namespace {

// The three cases around the limits carry the rule: 99 percent with all three bits set still earns
// None, so stars cannot stand in for a clear, and 100 percent with 0b101 stays at Cleared because
// one bit is missing.
TEST(StarTally, AMedalIsForAClearAndGoldForAllThreeStarsInOneRun) {
    struct Case {
        int best;
        unsigned stars;
        LevelMedal medal;
    };
    for (const Case& c :
         {Case{0, 0b000u, LevelMedal::None}, Case{99, 0b111u, LevelMedal::None}, Case{100, 0b000u, LevelMedal::Cleared},
          Case{100, 0b101u, LevelMedal::Cleared}, Case{100, 0b111u, LevelMedal::AllStars}})
        EXPECT_EQ(StarTally::medalOf(c.best, c.stars, 3), c.medal) << c.best << "% " << c.stars;
}

// Levels 1 to 3 get records before the menu opens and level 4 gets none. The total adds three
// stars from level 1 and one from level 2, hence 4.
TEST_F(MenuTest, TheGridShowsEachLevelsStarsAndMedalAndTheScreensTheTotal) {
    RunStats& records = engine().runStats();
    records.startAttempt(1);
    records.reach(1, 100);
    records.clearedWithStars(1, 0b111u);
    records.startAttempt(2);
    records.reach(2, 100);
    // Bit i - 1 of the mask belongs to "tile star i", so 0b010 fills star 2 and leaves star 1
    // open.
    records.clearedWithStars(2, 0b010u);
    records.startAttempt(3);
    records.reach(3, 40);
    openMenu();
    // The return type is spelled out because plain deduction would drop the reference and copy the
    // object.
    const auto tile = [&](int level) -> GameObject& { return object("level button " + std::to_string(level)); };
    const auto star = [&](int level, int i) {
        return tile(level).findChild("tile stars")->findChild("tile star " + std::to_string(i));
    };
    const auto medal = [&](int level) { return tile(level).findChild("medal"); };
    // A star known to be taken serves as the reference, so the test holds whatever colour the menu
    // uses.
    const Color taken = star(1, 1)->getComponent<Image>()->color;
    EXPECT_EQ(star(2, 2)->getComponent<Image>()->color, taken);
    EXPECT_NE(star(2, 1)->getComponent<Image>()->color, taken);
    EXPECT_TRUE(star(3, 1)->activeSelf()) << "a level flown shows its open stars";
    EXPECT_FALSE(star(4, 1)->activeSelf()) << "one never flown shows none";
    EXPECT_TRUE(medal(1)->activeSelf());
    EXPECT_TRUE(medal(2)->activeSelf());
    EXPECT_NE(medal(1)->getComponent<Image>()->color, medal(2)->getComponent<Image>()->color);
    EXPECT_FALSE(medal(3)->activeSelf());
    EXPECT_EQ(object("starstotal").getComponent<Label>()->text, "STARS 4/90");
    EXPECT_EQ(object("starstotalshipsel").getComponent<Label>()->text, "STARS 4/90");

    records.forgetAll();  // a progress reset
    // One frame is enough for the open menu to follow the records, with no reload. Level 1 then
    // looks like a level never flown, so even its open stars go.
    game.step();
    EXPECT_EQ(object("starstotal").getComponent<Label>()->text, "STARS 0/90");
    EXPECT_FALSE(medal(1)->activeSelf());
    EXPECT_FALSE(star(1, 1)->activeSelf());
}

}  // namespace
}  // namespace cf::game::test
