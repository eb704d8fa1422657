// The board's leaderboard view: the top ten, my rank and neighbours, the two tabs
// and my runs waiting; one line and the local history when the board is away.
#include <gtest/gtest.h>

#include "board/board_fixture.h"
#include "engine/device/local_services.h"
#include "engine/headless/headless_game.h"
#include "platform/clock.h"
#include "platform/scene.h"
#include "platform/scene_manager.h"

namespace cf::test {
namespace {

using Lines = std::vector<std::string>;

// A braced list whose items are all pairs beginning with a string becomes a JSON object, not an
// array, so this is one row of a board page.
nlohmann::json entry(int rank, const std::string& player, const std::string& name, int score) {
    return {{"rank", rank}, {"player", player}, {"name", name}, {"score", score}};
}

TEST(BoardView, ShowsTheTopTenMyRankAndNeighboursBothTabsAndMyRunsWaiting) {
    const std::string me = board::playerIdOf(fixedKeys().publicKey);
    // Answers by path with three kinds of page: the top list, the rows around the player, and the
    // player's own standing. The first two exist for both boards.
    HttpDouble board([&](const SeenRequest& request) {
        using nlohmann::json;
        // The weekly scores are a tenth of the all-time ones, 90 against 900, so a tab showing the
        // other board's page would be noticed.
        const bool weekly = request.path.find("/weekly/") != std::string::npos;
        const std::string name = weekly ? "weekly" : "alltime";
        const std::string period = weekly ? "2027-W01" : "all";
        if (request.path.find("/top?n=10") != std::string::npos)
            return ScriptedAnswer{
                200, json{{"board", name},
                          {"period", period},
                          {"entries",
                           {entry(1, "p1", "Ace", weekly ? 90 : 900), entry(2, me, "Me Myself", weekly ? 80 : 800)}}}
                         .dump()};
        if (request.path.find("/around/" + me + "?n=2") != std::string::npos)
            return ScriptedAnswer{
                200, json{{"board", name},
                          {"rank", weekly ? 2 : 2},
                          {"entries",
                           {entry(1, "p1", "Ace", weekly ? 90 : 900), entry(2, me, "Me Myself", weekly ? 80 : 800)}}}
                         .dump()};
        // The pending count of 2 is given only here, so the last line of the view can show it only
        // after this page has been read.
        if (request.path == "/v1/players/" + me)
            return ScriptedAnswer{200, json{{"player", me},
                                            {"name", "Me Myself"},
                                            {"alltime", {{"score", 800}, {"rank", 2}}},
                                            {"weekly", {{"score", 80}, {"rank", 2}}},
                                            {"pending", 2}}
                                           .dump()};
        return ScriptedAnswer{404, R"({"error":"unknown-operation","message":"no"})"};
    });
    board::BoardClientOptions options = clientOptions(board.url(), {});
    options.name = "Me Myself";
    board::BoardClient client(std::move(options));
    int dismissed = 0;
    client.showLeaderboard("Highest Points", LeaderboardTimeScope::AllTime, [&](const std::string&) { ++dismissed; });
    // Nothing has been pumped yet, so the view has no page to show, and the waiting count is still
    // 0 rather than the 2 the board will give.
    EXPECT_EQ(client.viewLines(), (Lines{"Reading the board...", "My runs waiting to be checked: 0"}));
    // The worker fetches on its own thread, but its results reach the view only through pump,
    // called here on the test's thread. The standing stays empty until then.
    ASSERT_TRUE(eventually([&] {
        client.pump();
        return client.standing().has_value();
    }));
    // The top list comes first, then my rank, then the neighbours. The two rows appear twice
    // because the double gives the same entries for both pages, and my own row is marked with ">
    // ".
    EXPECT_EQ(client.viewLines(),
              (Lines{"All time", "1.   Ace   900", "> 2.   Me Myself   800", "You (Me Myself): rank 2",
                     "1.   Ace   900", "> 2.   Me Myself   800", "My runs waiting to be checked: 2"}));
    // Tab 1 is the week. There is no pump between the switch and the reading, so the weekly page
    // must already have come with the first fetch.
    client.showTab(1);
    EXPECT_EQ(client.viewLines()[0], "This week (2027-W01)");
    EXPECT_EQ(client.viewLines()[1], "1.   Ace   90");
    EXPECT_EQ(dismissed, 0);
    // The second call finds the view closed: the callback runs once, and the lines stay empty.
    client.dismiss();
    client.dismiss();
    EXPECT_EQ(dismissed, 1);
    EXPECT_TRUE(client.viewLines().empty());
}

TEST(BoardView, ABoardThatCannotBeReachedIsOneLineOverThisMachinesHistory) {
    // The same instant as kFixedUnixTime, turned into ticks counted from the platform's own epoch.
    // It is why both history rows below read 2027-01-02 00:00:00.
    std::int64_t clock = kUnixEpochTicks + 1798848000 * kTicksPerSecond;
    LocalServices local({.now = [&] { return clock; }});
    board::BoardClientOptions options = clientOptions(deadBoardUrl(), {});
    // The client gets a plain pointer and does not own the local services, so they are declared
    // first and destroyed last.
    options.local = &local;
    auto owned = std::make_shared<board::BoardClient>(std::move(options));
    board::BoardClient& client = *owned;
    HeadlessOptions headless;
    // The game and the test share the client, so the reference taken above stays good for as long
    // as either holds it.
    headless.native.leaderboard = owned;
    HeadlessGame game(std::move(headless));
    // One scene with one object, loaded and stepped once, gives the client a running engine to
    // attach to.
    game.engine().scenes().registerScene("Mainmenu", 0, [](Scene& scene) { scene.createObject("menu"); });
    game.engine().scenes().loadScene("Mainmenu");
    game.step(1);
    client.attach(game.engine().runtime());

    // Scores still reach the local history, which reports them at once.
    bool reported = false;
    // The flag is checked with no frame or pump in between, so the callback has to run inside the
    // call itself.
    client.reportScore("Highest Points", 120, [&](bool success, const std::string&) { reported = success; });
    EXPECT_TRUE(reported);
    client.reportScore("Highest Points", 340, [](bool, const std::string&) {});
    // This chest is the 1 in the last line of the view. The two scores went to the local history
    // and do not count as waiting.
    client.queueChest(150);
    client.showLeaderboard("Highest Points", LeaderboardTimeScope::AllTime, nullptr);
    // The view's own scene object delivers the worker's answer, frame by frame.
    ASSERT_TRUE(eventually([&] {
        // Only frames are stepped here and pump is never called by hand, unlike in the tests where
        // the client has no game around it.
        game.step(1);
        return client.standing().has_value();
    }));
    const Lines lines = client.viewLines();
    // One line about the board, two history rows and the waiting count. The rows go by score, so
    // 340 stands first although it was reported after 120.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_TRUE(lines[0].starts_with("The board cannot be reached (")) << lines[0];
    EXPECT_TRUE(lines[0].ends_with("): this machine's history")) << lines[0];
    EXPECT_EQ(lines[1], "1.   340   2027-01-02 00:00:00");
    EXPECT_EQ(lines[2], "2.   120   2027-01-02 00:00:00");
    EXPECT_EQ(lines[3], "My runs waiting to be checked: 1");
}

TEST(BoardView, PagesThatAreNotBoardPagesAreTheBoardNotReached) {
    // A board name that is a number, a rank that is text, an entry that is no object, and a page
    // that is not JSON. All come with status 200, so only reading the body can refuse them.
    const char* const pages[] = {R"({"board":5,"entries":[]})", R"({"board":"alltime","entries":[{"rank":"first"}]})",
                                 R"({"board":"alltime","entries":[7]})", "<html></html>"};
    for (const char* page : pages) {
        SCOPED_TRACE(page);
        HttpDouble board([&](const SeenRequest&) { return ScriptedAnswer{200, page}; });
        board::BoardClient client(clientOptions(board.url(), {}));
        client.showLeaderboard("Highest Points", LeaderboardTimeScope::AllTime, nullptr);
        ASSERT_TRUE(eventually([&] {
            client.pump();
            return client.standing().has_value();
        }));
        // A standing is present after a failure as well; having a value says only that the fetch
        // has ended, and this flag tells how.
        EXPECT_FALSE(client.standing()->reached);
        EXPECT_EQ(client.viewLines()[0],
                  "The board cannot be reached (its answer could not be read): this machine's history");
    }
}

}  // namespace
}  // namespace cf::test
