// The level grid shows each level's best share of the track from the run records.
#include <gtest/gtest.h>

#include "menu/menu_fixture.h"
#include "platform/run_stats.h"
#include "platform/ui.h"

namespace cf::game::test {
namespace {

TEST_F(MenuTest, LevelGridShowsTheBestShareOfEveryLevelFlown) {
    RunStats& records = engine().runStats();
    records.startAttempt(1);
    records.reach(1, 100);
    records.startAttempt(2);
    records.reach(2, 37);
    records.startAttempt(16);  // flown, never got anywhere
    records.startAttempt(5);   // a trial of the locked level 5
    records.reach(5, 80);
    store().setText(commonfunction::levelKey(1), "no");
    store().setText(commonfunction::levelKey(15), "clear");
    openMenu();
    const auto best = [&](int level) {
        GameObject& button = object("level button " + std::to_string(level));
        return button.findChild("best")->getComponent<Label>()->text;
    };
    EXPECT_EQ(best(1), "BEST 100%");
    EXPECT_EQ(best(2), "BEST 37%");
    EXPECT_EQ(best(16), "BEST 0%");
    EXPECT_EQ(best(3), "");
    EXPECT_EQ(best(30), "");
    EXPECT_EQ(best(5), "") << "a locked level shows its padlock alone";
}

}  // namespace
}  // namespace cf::game::test
