// The rating schedule kept in "Rate": when a menu start asks for a review and how
// the counter moves, with the feature on and off.
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "services/native_fixture.h"

namespace cf::game::test {
namespace {

using RatingTest = NativeTest;

// Checks how the "Rate" counter in the store decides when the double is asked for a review. Each
// test sets the feature switch and the counter, calls the session's operations and reads back the
// counter, the request count and the log. With the feature on, values 0, 4 and 7 ask and add one;
// from 10 up the counter restarts at 1, asks and ends at 2.
TEST_F(RatingTest, TwentyMenuStartsAskAtTheFirstFifthEighthAndThenEveryThird) {
    native->setRatingEnabled(true);
    std::vector<int> askedAt;
    for (int start = 1; start <= 20; ++start) {
        const int before = native->reviewsAsked;
        session().common.startreview();
        if (native->reviewsAsked > before) askedAt.push_back(start);
        if (start == 1) {
            EXPECT_EQ(store().getInt("Rate"), 1) << "a fresh install asks once and counts one start";
        }
        if (start == 19) {
            EXPECT_EQ(store().getInt("Rate"), 10);
        }
    }
    // Start 11 finds 10, asks and leaves 2, so 4 is met again at start 14, 7 at start 17 and 10 at
    // start 20: a cycle of nine starts with three requests.
    EXPECT_EQ(askedAt, (std::vector<int>{1, 5, 8, 11, 14, 17, 20}));
    EXPECT_EQ(store().getInt("Rate"), 2);
}

TEST_F(RatingTest, EachRowOfTheScheduleAsksOrNotAndMovesTheCounter) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    struct Case {
        std::int32_t rate;
        bool enabled;
        bool asks;
        std::int32_t rateAfter;
        std::string rowLine;
    };
    // With the feature on, 10 and 25 both log "Counter == 1" because the reset comes before that
    // line. In the last row the counter wraps from the largest 32-bit value to the smallest.
    const std::vector<Case> cases = {
        {0, true, true, 1, " 3 Cnt Counter == 0"},
        {4, true, true, 5, " 3 Cnt Counter == 4"},
        {7, true, true, 8, " 6 Cnt Counter == 7"},
        {10, true, true, 2, " 9 Cnt Counter == 1"},
        {25, true, true, 2, " 9 Cnt Counter == 1"},
        {3, true, false, 4, " Else Cnt Counter == 3"},
        {-5, true, false, -4, " Else Cnt Counter == -5"},
        {0, false, false, 1, " 3 Cnt Counter == 0"},
        {10, false, false, 11, " 9 Cnt Counter == 10"},  // off: no reset at 10 or more
        {kMax, false, false, kMin, " 9 Cnt Counter == 2147483647"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Rate " << c.rate << (c.enabled ? " on" : " off"));
        store().setInt("Rate", c.rate);
        native->setRatingEnabled(c.enabled);
        native->reviewsAsked = 0;
        log.clear();
        session().common.AskForReviewNow();
        EXPECT_EQ(native->reviewsAsked, c.asks ? 1 : 0);
        EXPECT_EQ(store().getInt("Rate"), c.rateAfter);
        ASSERT_FALSE(log.lines().empty());
        // The first line shows the counter as it was found, before any reset or increment.
        EXPECT_EQ(log.lines().front(), "ask for review is enable: " + std::to_string(c.rate));
        EXPECT_EQ(log.lines().back(), c.rowLine);
        // Off, the rows that would ask log one line more, asking to switch the feature on.
        const bool askingRow = c.rate == 0 || c.rate == 4 || c.rate == 7 || c.rate >= 10;
        EXPECT_EQ(log.lines().size(), !c.enabled && askingRow ? 3u : 2u);
    }
}

// The double starts with the feature off. startreview() then leaves the store untouched, while
// AskForReviewNow() still adds one per call, so 20 calls give 20 with no reset at 10.
TEST_F(RatingTest, WithTheFeatureOffAMenuStartDoesNothingAndAskingOnlyCounts) {
    session().common.startreview();
    EXPECT_FALSE(store().hasKey("Rate"));
    EXPECT_TRUE(log.lines().empty());
    for (int start = 1; start <= 20; ++start) session().common.AskForReviewNow();
    EXPECT_EQ(store().getInt("Rate"), 20);
    EXPECT_EQ(native->reviewsAsked, 0);
}

TEST_F(RatingTest, OutsideTheMenuOnlyTheFirstLineIsLogged) {
    native->setRatingEnabled(true);
    // 4 is a value that asks in the menu, so the missing request can only be due to the scene.
    store().setInt("Rate", 4);
    open("Gameplay");
    log.clear();
    session().common.AskForReviewNow();
    EXPECT_EQ(log.lines(), std::vector<std::string>{"ask for review is enable: 4"});
    EXPECT_EQ(store().getInt("Rate"), 4);
    EXPECT_EQ(native->reviewsAsked, 0);
}

}  // namespace
}  // namespace cf::game::test
