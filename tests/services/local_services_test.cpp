// Our own native services: the local leaderboard kept beside the progress store,
// the clipboard share sheet, sign-in and the rating dialog, also through the
// game's own leaderboard operations.
#include <gtest/gtest.h>

#include "platform/game_time.h"
#include "platform/kv_store.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/device/local_services.h"
#include "engine/headless/headless_game.h"
#include "engine/store/sqlite_store.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/scene_manager.h"
#include "platform/transform.h"
#include "platform/ui.h"
#include "scenes/game_install.h"
#include "state/commonfunction.h"
#include "state/game_session.h"
#include "store/temp_dir.h"
#include "support/driver.h"

namespace cf {
namespace {

// Tests LocalServices first on its own, with a clock variable the test moves by hand, then as the
// native services of a HeadlessGame. Scores go in through reportScore, stamped with the clock's
// time, and come back as text lines holding score and date. Where a database file is given,
// dropping the object and building another on the same file stands for a restart of the game. The
// in-game tests reach the same object through the game's own operations or through the buttons of
// its overlays.
std::int64_t unixTicks(std::int64_t unixSeconds) { return kUnixEpochTicks + unixSeconds * kTicksPerSecond; }

struct Reported {
    std::int64_t score;
    std::int64_t unixSeconds;
};

// `clock` must be the variable the service's `now` reads: it is set before each report because the
// entry takes its date from it.
void report(LocalServices& services, std::int64_t& clock, const std::vector<Reported>& reports) {
    for (const Reported& r : reports) {
        clock = unixTicks(r.unixSeconds);
        // Local to the loop and captured by reference, so the completion has to run before
        // reportScore returns; the check below relies on that.
        bool succeeded = false;
        services.reportScore("Highest Points", r.score, [&](bool success, const std::string&) { succeeded = success; });
        EXPECT_TRUE(succeeded);
    }
}

// Puts score and date in one string, so a single comparison of lists checks values, dates and
// order together.
std::vector<std::string> listed(const std::vector<LeaderboardEntry>& entries) {
    std::vector<std::string> lines;
    for (const LeaderboardEntry& e : entries) lines.push_back(std::to_string(e.score) + " " + e.date);
    return lines;
}

TEST(LocalDateText, WritesTheLocalDateTime) {
    EXPECT_EQ(localDateText(kUnixEpochTicks), "1970-01-01 00:00:00");
    // 946684800 is midnight on 2000-01-01 in UTC, and 3661 s is one hour, one minute and one
    // second, hence 01:01:01. The next case lands on a leap day.
    EXPECT_EQ(localDateText(unixTicks(946684800 + 3661)), "2000-01-01 01:01:01");
    EXPECT_EQ(localDateText(unixTicks(1709208000)), "2024-02-29 12:00:00");
}

TEST(LocalLeaderboard, ScoresAreListedBestFirstAndSurviveReopeningBesideTheStore) {
    test::TempDir dir;
    const auto file = dir / SqliteStore::kFileName;
    Log log;
    CapturedLog captured(log);
    std::int64_t clock = 0;
    // The two scores of 300 show how ties are ordered: the earlier date comes first.
    const std::vector<std::string> expected = {"1200 2000-01-02 00:00:00", "300 2000-01-01 00:00:00",
                                               "300 2000-01-03 00:00:00", "50 2000-01-04 00:00:00"};
    {
        // Store and services have the same file open at once. Both are destroyed at the end of
        // this block, so the lists read after it can only come from disk.
        SqliteStore store(file, log);
        LocalServices services({.database = file, .now = [&] { return clock; }, .log = &log});
        ASSERT_TRUE(services.isPersistent());
        store.setInt("Mainscore", 7);
        // The times are one day apart, from 1 to 4 January 2000, and the scores arrive out of
        // rank, so the expected order has to come from sorting.
        report(services, clock, {{300, 946684800}, {1200, 946771200}, {300, 946857600}, {50, 946944000}});
        EXPECT_EQ(listed(services.scores()), expected);
    }
    SqliteStore store(file, log);
    // No clock is passed, since this object only reads entries that already carry their dates.
    LocalServices reopened({.database = file, .log = &log});
    EXPECT_EQ(listed(reopened.scores()), expected);
    EXPECT_EQ(store.getInt("Mainscore"), 7);  // the store's table is untouched by ours
    EXPECT_TRUE(captured.lines().empty());
}

TEST(LocalLeaderboard, TheViewListsTheBoardUntilDismissed) {
    std::int64_t clock = 0;
    // Without a database the board lives in memory and isPersistent() is false, which is a normal
    // state and no loss.
    LocalServices services({.now = [&] { return clock; }});
    EXPECT_FALSE(services.isPersistent());
    report(services, clock, {{10, 0}, {40, 60}});
    int dismissed = 0;
    services.showLeaderboard("Highest Points", LeaderboardTimeScope::AllTime, [&](const std::string&) { ++dismissed; });
    EXPECT_TRUE(services.isShowing());
    EXPECT_EQ(listed(services.entries()),
              (std::vector<std::string>{"40 1970-01-01 00:01:00", "10 1970-01-01 00:00:00"}));
    EXPECT_EQ(dismissed, 0);
    services.dismiss();
    services.dismiss();  // a closed view has no button to press again
    EXPECT_FALSE(services.isShowing());
    EXPECT_EQ(dismissed, 1);

    // Starts as true so that the false checked below must have been written by the completion.
    bool succeeded = true;
    services.reportScore("Fastest Runs", 5, [&](bool success, const std::string&) { succeeded = success; });
    EXPECT_FALSE(succeeded);  // not a configured board
    // The refused score is not kept: the board still has the two entries reported above.
    EXPECT_EQ(services.scores().size(), 2u);
}

TEST(LocalLeaderboard, AnUnusableFileKeepsTheScoresInMemoryAndSaysSoOnce) {
    test::TempDir dir;
    Log log;
    CapturedLog captured(log);
    LocalServices services({.database = dir.path(), .log = &log});  // a folder, not a file
    EXPECT_FALSE(services.isPersistent());
    // isPersistent() is false both when no file was asked for and when the file could not be used.
    // lostKeeping() tells them apart and is true only in the second case.
    EXPECT_TRUE(services.lostKeeping()) << "a command on it exits 1, naming the leaderboard scores";
    EXPECT_FALSE(LocalServices({.log = &log}).lostKeeping()) << "scores that were only ever in memory";
    // The single line comes from the service given the folder; the temporary one above, made
    // without a database, logs nothing.
    ASSERT_EQ(captured.lines().size(), 1u);
    EXPECT_NE(captured.lines().front().find(dir.path().string()), std::string::npos);
    std::int64_t clock = 0;
    report(services, clock, {{5, 0}});
    EXPECT_EQ(services.scores().size(), 1u);
    EXPECT_EQ(captured.lines().size(), 1u);
}

TEST(LocalShare, CopiesMessageAndLinkAndReportsTheClose) {
    struct Case {
        bool phone;
        ShareRequest request;
        std::string copied;
    };
    // Message and link are joined by one space. With an empty message the link stands alone, with
    // no space in front.
    const std::vector<Case> cases = {
        {false,
         {ShareRequest::Kind::ShareSheet, "Fly with me", "https://example.org/cf"},
         "Fly with me https://example.org/cf"},
        {true, {ShareRequest::Kind::Facebook, "", "https://example.org/cf"}, "https://example.org/cf"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> clipboard;
        LocalServices services(
            {.facebookShare = c.phone, .copyToClipboard = [&](const std::string& text) { clipboard.push_back(text); }});
        EXPECT_EQ(services.isFacebookShareAvailable(), c.phone);
        std::vector<std::string> results;
        // The result arrives during the call: "CLOSED" is expected right after it, with no step or
        // dismissal between.
        services.share(c.request, [&](ShareResult result) { results.push_back(shareResultName(result)); });
        EXPECT_EQ(clipboard, std::vector<std::string>{c.copied});
        EXPECT_EQ(results, std::vector<std::string>{"CLOSED"});
    }
}

TEST(LocalRating, TheDialogClosesOnEitherAnswerAndCountsThem) {
    using Answer = LocalServices::RatingAnswer;
    LocalServices services;
    EXPECT_STREQ(LocalServices::ratingAnswerText(Answer::Rate), "Rate");
    EXPECT_STREQ(LocalServices::ratingAnswerText(Answer::NotNow), "Not now");
    // NotNow is given twice and Rate once, so mixed-up counters would show as 2 and 1 instead of 1
    // and 2. These default options let the dialog open each time, though no run was reported.
    for (const Answer answer : {Answer::Rate, Answer::NotNow, Answer::NotNow}) {
        services.askForReviewNow();
        EXPECT_TRUE(services.isRatingDialogOpen());
        services.answerRating(answer);
        EXPECT_FALSE(services.isRatingDialogOpen());
    }
    services.answerRating(Answer::Rate);  // no dialog open: not counted
    EXPECT_EQ(services.reviewsAsked(), 3);
    EXPECT_EQ(services.ratingAnswers(Answer::Rate), 1);
    EXPECT_EQ(services.ratingAnswers(Answer::NotNow), 2);
}

// The platform's quota on the dialog: three runs finished, a week between two
// dialogs, and never before a run of this process has ended (the screen the game
// opens on). Requests the quota refuses are counted and let go.
TEST(LocalRating, TheDialogOpensOnlyAsThePlatformsQuotaAllows) {
    using Answer = LocalServices::RatingAnswer;
    test::TempDir dir;
    const auto file = dir / SqliteStore::kFileName;
    Log log;
    CapturedLog captured(log);
    std::int64_t clock = unixTicks(946684800);
    // Each call builds a new service on the same file and clock, as a new start of the game would.
    // What must outlast a start has to come from the file, while what belongs to the process
    // begins again.
    const auto services = [&] {
        return std::make_unique<LocalServices>(LocalServicesOptions{
            .database = file, .now = [&] { return clock; }, .log = &log, .ratingQuota = kPlatformRatingQuota});
    };
    // A finished run reaches the quota as a reported score; the value 10 and the answer play no
    // part here.
    const auto finishRun = [&](LocalServices& s) {
        s.reportScore("Highest Points", 10, [](bool, const std::string&) {});
    };
    const std::int64_t day = 86'400 * kTicksPerSecond;
    struct Step {
        const char* what;
        std::function<void(LocalServices&)> before;
        bool opens;
    };
    auto first = services();
    // One service goes through these steps in order, so runs and days add up. Requests at zero and
    // two runs are refused and the third run opens the dialog. Six days later the fourth run is
    // not enough, and one more day makes exactly seven, which is. The refused request on the sixth
    // day does not restart the week, as it is counted from the last dialog shown.
    const Step steps[] = {
        {"a fresh start, nothing played", [](LocalServices&) {}, false},
        {"two runs finished",
         [&](LocalServices& s) {
             finishRun(s);
             finishRun(s);
         },
         false},
        {"the third run finished", [&](LocalServices& s) { finishRun(s); }, true},
        {"six days and a run later",
         [&](LocalServices& s) {
             clock += 6 * day;
             finishRun(s);
         },
         false},
        {"a week after the last dialog", [&](LocalServices&) { clock += day; }, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.before(*first);
        first->askForReviewNow();
        EXPECT_EQ(first->isRatingDialogOpen(), step.opens);
        // Closes the dialog where one opened, so that the next step starts with none on screen.
        // Where the quota refused, there is nothing to answer and the call is not counted.
        first->answerRating(Answer::NotNow);
    }
    EXPECT_EQ(first->reviewsAsked(), 5);
    EXPECT_EQ(first->ratingDialogsShown(), 2);
    // Let go before the next service is built, so that two of them never work on the file
    // together.
    first.reset();

    // The next start of the game: five runs and the last dialog's time are kept.
    clock += 8 * day;
    // The three runs and the week are both behind us by now, so the refusal below can only come
    // from no run having ended in this process.
    auto second = services();
    second->askForReviewNow();
    EXPECT_FALSE(second->isRatingDialogOpen()) << "never over the screen the game opens on";
    finishRun(*second);
    clock += day;
    second->askForReviewNow();
    EXPECT_TRUE(second->isRatingDialogOpen());
    second->answerRating(Answer::Rate);
    second.reset();
    // This start has finished a run and the total is well past three, which leaves the three days
    // since the last dialog as the one reason to refuse.
    clock += 3 * day;
    auto third = services();
    finishRun(*third);
    third->askForReviewNow();
    EXPECT_FALSE(third->isRatingDialogOpen()) << "the week since the last dialog is kept across starts";
}

// The whole game on the platform's quota: its schedule asks at the first menu start
// and at the fifth, as always; the dialog stays away from the screen the game opens
// on and first opens at the fifth start, once four runs have ended.
TEST(LocalServicesInGame, TheGameAsksOnItsScheduleAndThePlatformShowsTheDialogByItsQuota) {
    // No database is given, so runs are counted in memory for the length of this one process.
    auto owned = std::make_shared<LocalServices>(LocalServicesOptions{.ratingQuota = kPlatformRatingQuota});
    LocalServices& services = *owned;
    HeadlessOptions options;
    // One object serves as leaderboard, share and rating service, so the score the game reports at
    // the end of a run also feeds the rating quota. `owned` is declared before the game and keeps
    // `services` valid throughout.
    options.native = {owned, owned, owned};
    HeadlessGame game(std::move(options));
    test::Driver driver(game);
    CapturedLog log(game.engine().log());
    game::installGame(game.engine().runtime());
    game.engine().scenes().loadScene("Mainmenu");
    game.step(10);
    EXPECT_EQ(services.reviewsAsked(), 1) << "a fresh install asks at its first menu start";
    EXPECT_EQ(game.engine().store().getInt("Rate"), 1);
    // The game has asked and its schedule has moved on, but the quota refused: asking and showing
    // are counted apart.
    EXPECT_FALSE(services.isRatingDialogOpen());
    // The menu start after run n is start n + 1. The schedule asks at starts 1 and 5, so the
    // request count stays at 1 through run 3 and becomes 2 after run 4, when the quota has its
    // three runs and the dialog opens.
    for (int run = 1; run <= 4; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        game::launchRun(game.engine().runtime(), {2, 0, 0});
        // find() comes first because the lookup is repeated from the frame of the launch on, when
        // "GAME" may not exist yet. The limit of 900 frames is about 15 s at 60 a second.
        ASSERT_TRUE(driver.runUntil([&] { return driver.find("GAME") && driver.get("GAME").activeInHierarchy(); }, 900))
            << "level 2 without input ends in its first gap";
        driver.click("btnMenu");
        ASSERT_TRUE(driver.runUntil([&] { return game.engine().scenes().activeSceneName() == "Mainmenu"; }, 120));
        game.step(10);
        EXPECT_EQ(services.reviewsAsked(), run < 4 ? 1 : 2);
        EXPECT_EQ(services.isRatingDialogOpen(), run == 4);
    }
    EXPECT_EQ(services.ratingDialogsShown(), 1);
}

// The game's leaderboard operations against these services, in a menu scene.
TEST(LocalServicesInGame, SignInReportsAndTheViewLogTheirCompletions) {
    auto owned = std::make_shared<LocalServices>();
    LocalServices& services = *owned;
    HeadlessOptions options;
    options.native = {owned, owned, owned};
    HeadlessGame game(std::move(options));
    CapturedLog log(game.engine().log());
    // Starts the session alone, without the game's scenes. The scene registered next is bare but
    // must be called "Mainmenu", since sign-in is tried only while a scene of that name is active.
    game::startGameSession(game.engine().runtime());
    game.engine().scenes().registerScene("Mainmenu", 0, [](Scene& scene) { scene.createObject("menu"); });
    game.engine().scenes().loadScene("Mainmenu");
    game.step(1);

    using Lines = std::vector<std::string>;
    // The first call signs in and its completion runs at once, so the second one already finds the
    // player signed in and logs the short form.
    game::session(game.engine().runtime()).common.InitLeaderBoared();
    game::session(game.engine().runtime()).common.InitLeaderBoared();
    EXPECT_EQ(log.lines(),
              (Lines{"LeaderBoardCounter = 1", "is Not Autho get auto", "Local user authentication finished.",
                     "Login Success = Player", "LeaderBoardCounter = 1", "is  already Autho"}));
    log.clear();
    game::session(game.engine().runtime()).common.ReportLeaderboardWithGlobalID(4200);
    game::session(game.engine().runtime()).common.ShowLeaderboardUIWithGlobalID();
    EXPECT_EQ(log.lines(),
              (Lines{"Request to report score to leaderboard with GID finished successfully. = Highest Points",
                     "Sending request to show leaderboard view."}));
    // The view is still open here and lists the score reported just before; its closing line is
    // logged only once dismiss() runs the completion.
    ASSERT_EQ(services.entries().size(), 1u);
    EXPECT_EQ(services.entries().front().score, 4200);
    services.dismiss();
    EXPECT_EQ(log.lines().back(), "Leaderboard view dismissed.");
}

}  // namespace
}  // namespace cf

namespace cf {
namespace {

// The two views drawn above the game, pressed as a player would.
// A headless game whose native services are `LocalServices`, drawn over a bare "Mainmenu".
struct OverlayRig {
    // Not an owner: the shared pointers handed to the game in its options keep the object alive.
    // It is declared before `game` because members are initialised in that order.
    LocalServices* services;
    HeadlessGame game;
    test::Driver driver{game};

    // Hands over to the private constructor so that the shared pointer exists before the first
    // member is initialised and both members can be set from it.
    explicit OverlayRig(LocalServicesOptions options)
        : OverlayRig(std::make_shared<LocalServices>(std::move(options))) {}

private:
    // `services` takes the raw address before `game` moves `owned` away. With the two members
    // declared the other way round it would be read from an emptied pointer and be null.
    explicit OverlayRig(std::shared_ptr<LocalServices> owned)
        : services(owned.get()), game(withNative(std::move(owned))) {
        game.engine().scenes().registerScene("Mainmenu", 0, [](Scene& scene) { scene.createObject("menu"); });
        game.engine().scenes().loadScene("Mainmenu");
        game.step(1);
        // Attached once the menu is up, so that the views are drawn over a running scene.
        services->attach(game.engine().runtime());
    }
    static HeadlessOptions withNative(std::shared_ptr<LocalServices> owned) {
        HeadlessOptions options;
        options.native = {owned, owned, owned};
        return options;
    }
};

TEST(LocalServicesOverlay, TheLeaderboardAndTheRatingDialogAreShownAndClosedByTheirButtons) {
    // A fixed clock gives both scores the same date, so the row texts can be written out in full
    // below.
    OverlayRig rig(LocalServicesOptions{.now = [] { return unixTicks(946684800); }});
    LocalServices& services = *rig.services;
    HeadlessGame& game = rig.game;
    test::Driver& driver = rig.driver;

    services.reportScore("Highest Points", 75, [](bool, const std::string&) {});
    services.reportScore("Highest Points", 900, [](bool, const std::string&) {});
    int dismissed = 0;
    services.showLeaderboard("Highest Points", LeaderboardTimeScope::AllTime, [&](const std::string&) { ++dismissed; });
    game.step(1);
    ASSERT_TRUE(driver.get("leaderboard view").activeInHierarchy());
    std::vector<std::string> rows;
    for (const Transform* child : driver.get("leaderboard view").transform().children()) {
        const GameObject& row = child->gameObject();
        // The view has children other than rows, and rows with no text are skipped, so `rows`
        // holds just the lines a player can read.
        if (auto* label = row.getComponent<Label>(); label && row.name() == "row" && !label->text.empty()) {
            rows.push_back(label->text);
        }
    }
    EXPECT_EQ(rows, (std::vector<std::string>{"1.   900   2000-01-01 00:00:00", "2.   75   2000-01-01 00:00:00"}));
    driver.click("btnCloseLeaderboard");
    EXPECT_EQ(dismissed, 1);
    EXPECT_FALSE(driver.get("leaderboard view").activeInHierarchy());

    using Answer = LocalServices::RatingAnswer;
    // Each button is pressed in one pass, so the matching count is 1 at the end of it. Both the
    // service's state and the object on screen are checked, as the two must close together.
    for (const auto& [buttonName, answer] :
         {std::pair{"btnRate", Answer::Rate}, std::pair{"btnNotNow", Answer::NotNow}}) {
        services.askForReviewNow();
        game.step(1);
        ASSERT_TRUE(driver.get("rating dialog").activeInHierarchy());
        driver.click(buttonName);
        EXPECT_FALSE(services.isRatingDialogOpen());
        EXPECT_FALSE(driver.get("rating dialog").activeInHierarchy());
        EXPECT_EQ(services.ratingAnswers(answer), 1);
    }
    // Kept alive: a scene load does not take the views away.
    game.engine().scenes().loadScene("Mainmenu");
    game.step(1);
    // No step follows the request, so the dialog has to be visible as soon as it is asked for.
    services.askForReviewNow();
    EXPECT_TRUE(driver.get("rating dialog").activeInHierarchy());
}

TEST(LocalServicesOverlay, AShareShowsAShortNoticeEvenWhileTheGameIsFrozen) {
    OverlayRig rig(LocalServicesOptions{});
    LocalServices& services = *rig.services;
    HeadlessGame& game = rig.game;
    test::Driver& driver = rig.driver;
    game.engine().time().setTimeScale(0.0f);

    services.share({ShareRequest::Kind::ShareSheet, "Fly with me", "https://example.org"}, [](ShareResult) {});
    game.step(1);
    EXPECT_TRUE(driver.get("share notice").activeInHierarchy());
    // With the time scale at zero, game time stands still and the notice can only run out on real
    // time. It is still up after 121 frames, about 2 s, and gone after 181, about 3 s.
    game.step(120);  // two real seconds
    EXPECT_TRUE(driver.get("share notice").activeInHierarchy());
    game.step(60);
    EXPECT_FALSE(driver.get("share notice").activeInHierarchy());
}

}  // namespace
}  // namespace cf
