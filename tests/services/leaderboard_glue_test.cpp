// The game's side of the leaderboard: sign-in at menu start, the view and score
// reports, each with the lines its completion logs.
#include <string>
#include <utility>
#include <vector>

#include "services/native_fixture.h"

namespace cf::game::test {
namespace {

using LeaderboardGlueTest = NativeTest;
using Lines = std::vector<std::string>;

// Calls the leaderboard operations of the game session and compares the whole log with the
// expected lines. The fixture starts in "Mainmenu" with a scripted double behind the game, which
// notes each request and holds the completions of sign-in and view until the test ends them. That
// lets a test look at the log before and after a completion runs.
TEST_F(LeaderboardGlueTest, SignInAtMenuStartLogsEachWay) {
    struct Case {
        const char* name;
        bool signedIn;
        int outcome;  // -1: no attempt expected, 0: the attempt fails, 1: it succeeds
        Lines lines;
    };
    const std::vector<Case> cases = {
        {"signed in", true, -1, {"LeaderBoardCounter = 1", "is  already Autho"}},
        {"sign-in fails",
         false,
         0,
         {"LeaderBoardCounter = 1", "is Not Autho get auto", "Local user authentication finished."}},
        {"sign-in succeeds",
         false,
         1,
         {"LeaderBoardCounter = 1", "is Not Autho get auto", "Local user authentication finished.",
          "Login Success = Scripted player"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set afresh for each case, because a successful finishSignIn() leaves the double signed
        // in and all cases share one fixture.
        native->signedIn = c.signedIn;
        native->signIns = 0;
        log.clear();
        session().common.InitLeaderBoared();
        EXPECT_EQ(native->signIns, c.outcome < 0 ? 0 : 1);
        if (c.outcome >= 0) {
            // True means a completion was waiting. It runs inside this call, so its lines are in
            // the log before the comparison.
            EXPECT_TRUE(native->finishSignIn(c.outcome == 1));
        }
        EXPECT_EQ(log.lines(), c.lines);
    }
}

TEST_F(LeaderboardGlueTest, OutsideTheMenuSignInIsNotTried) {
    open("Gameplay");
    log.clear();
    session().common.InitLeaderBoared();
    EXPECT_EQ(native->signIns, 0);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(LeaderboardGlueTest, ReportsAndTheViewGoToHighestPointsSignedInOrNot) {
    for (const bool succeeds : {true, false}) {
        native->reportSucceeds = succeeds;
        log.clear();
        // 5000000000 is above 2147483647, so a score cut to 32 bits anywhere on the way would show
        // up in the recorded reports. The double starts signed out and stays so in this test.
        session().common.ReportLeaderboardWithGlobalID(5000000000);
        EXPECT_EQ(
            log.lines(),
            Lines{succeeds ? "Request to report score to leaderboard with GID finished successfully. = Highest Points"
                           : "Request to report score to leaderboard with GID ffailed. = Highest Points"});
    }
    // The failed report is listed too: the double records a request before it answers.
    EXPECT_EQ(native->reports, (std::vector<std::pair<std::string, std::int64_t>>{{"Highest Points", 5000000000},
                                                                                  {"Highest Points", 5000000000}}));
    log.clear();
    session().common.ShowLeaderboardUIWithGlobalID();
    EXPECT_EQ(log.lines(), Lines{"Sending request to show leaderboard view."});
    EXPECT_TRUE(native->dismissLeaderboard());
    EXPECT_EQ(log.lines(), (Lines{"Sending request to show leaderboard view.", "Leaderboard view dismissed."}));
    EXPECT_EQ(native->leaderboardViews, Lines{"Highest Points"});
}

}  // namespace
}  // namespace cf::game::test
