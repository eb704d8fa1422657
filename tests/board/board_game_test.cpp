// The game on the online board: its frames never wait for the board, whether the
// board is gone, slow or answering garbage, and the run's report waits in the
// outbox; a run's report carries a recording that replays to the same end.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "app/headless_session.h"
#include "app/replay_command.h"
#include "app/session.h"
#include "board/board_fixture.h"
#include "engine/loop/engine.h"
#include "platform/game_object.h"
#include "platform/kv_store.h"
#include "replay/replay_file.h"
#include "state/game_settings.h"
#include "support/driver.h"

namespace cf::test {
namespace {

// A level that ends without input within kRunFrames (a fall on level 2), and
// frames enough after it for the report to be made.
constexpr long kRunFrames = 520;

struct BoardGameTest : ::testing::Test {
    // The settings are one object shared by the whole process, so a board address left there would
    // reach the next test.
    ~BoardGameTest() override { game::GameSettings::current() = game::GameSettings{}; }

    // The address goes into the shared settings before the session opens, because the session
    // picks its leaderboard while opening. Warnings from the opening are gathered in err.
    std::unique_ptr<app::Session> openRun(const std::string& url) {
        game::GameSettings::current().boardUrl = url;
        app::CommonOptions options;
        options.headless = true;
        options.dataDir = dir.path() / "data";
        app::SessionSetup setup;
        setup.opening = app::SessionSetup::Opening::Run;
        // Level 2 with ship and colour 0; the report test reads the same three numbers back from
        // the body.
        setup.run = {2, 0, 0};
        return app::openSession(options, setup, err);
    }
    // Gives null when the session plays on some other leaderboard, which is how a test tells that
    // the game is not on the online board.
    static board::BoardClient* boardOf(app::Session& session) {
        return dynamic_cast<board::BoardClient*>(&session.engine().leaderboard());
    }

    TempDir dir;
    std::ostringstream err;
};

enum class Board { Gone, Slow, Garbage };
struct BoardCase {
    const char* what;
    Board board;
};

TEST_F(BoardGameTest, FramesNeverWaitForABoardThatIsGoneSlowOrAnsweringGarbageAndTheRunWaitsInTheOutbox) {
    for (const BoardCase c :
         {BoardCase{"gone", Board::Gone}, BoardCase{"slow", Board::Slow}, BoardCase{"garbage", Board::Garbage}}) {
        SCOPED_TRACE(c.what);
        // Each case begins with an empty data folder, so a report stored by the case before cannot
        // add to the single one expected below.
        std::filesystem::remove_all(dir.path() / "data");
        // The double is declared before the session and so outlives it: the client can still reach
        // it while the session is being torn down.
        HttpDouble double_([&](const SeenRequest&) {
            if (c.board == Board::Slow) return ScriptedAnswer{200, "{}", true};  // held up to 10 s
            // A non-empty raw answer is sent as it stands in place of the status line, headers and
            // body, so the client receives bytes that are not HTTP.
            return ScriptedAnswer{200, "", false, "\x7f\x45garbage\r\n\r\n\x01"};
        });
        const std::unique_ptr<app::Session> session = openRun(c.board == Board::Gone ? deadBoardUrl() : double_.url());
        ASSERT_TRUE(session);
        board::BoardClient* online = boardOf(*session);
        ASSERT_NE(online, nullptr) << "a board address in the settings puts the game on the board";
        session->engine().leaderboard().authenticate([](bool, const std::string&) {});
        // The double records a request and counts it as held under one lock, so once this wait
        // succeeds the answer is already being held back. Without the wait the frames could finish
        // before the worker had even connected.
        if (c.board == Board::Slow) {
            ASSERT_TRUE(double_.waitFor(1, "/v1/signin"));
        }
        // The worker is now waiting on the board (slow: on an answer held back); every
        // frame of the run runs to its end meanwhile.
        for (long frame = 1; frame <= kRunFrames; ++frame) ASSERT_TRUE(session->step());
        // One step is one frame: 520 steps must leave the counter at 520, with none skipped or
        // doubled.
        EXPECT_EQ(session->engine().time().frameCount(), kRunFrames);
        EXPECT_NE(session->watch().end(), app::RunEnd::None) << "the run ended";
        // Had a frame waited for the sign-in, the hold would have run out first and the count
        // dropped to 0. Still finding 1 shows that the whole run fitted inside the hold.
        if (c.board == Board::Slow) {
            EXPECT_EQ(double_.held(), 1u) << "the sign-in's answer was still held back";
        }
        // None of the three boards accepts a report, so the one made at the run's end has to be
        // still counted here.
        EXPECT_EQ(online->unsentReports(), 1u) << "the run's report waits in the outbox";
        EXPECT_FALSE(online->isSignedIn());
        EXPECT_EQ(session->finish(), "");
    }
}

TEST_F(BoardGameTest, AnAddressThatIsNotABoardLeavesTheGameOnThisMachinesBoardWithOneLine) {
    // A file address is among those boardUrlProblem refuses, so this run opens without a board
    // client.
    const std::unique_ptr<app::Session> session = openRun("file:///etc/passwd");
    ASSERT_TRUE(session);
    EXPECT_EQ(boardOf(*session), nullptr);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "data" / "board-key")) << "no key is made for no board";
    for (int frame = 0; frame < 3; ++frame) ASSERT_TRUE(session->step());
    EXPECT_EQ(session->finish(), "");
    // The complaint is looked for in err, the stream that openRun hands to the session, and has to
    // name the setting at fault.
    EXPECT_NE(err.str().find("board.url"), std::string::npos) << err.str();
}

TEST_F(BoardGameTest, ARunsReportCarriesItsClaimAndARecordingThatReplaysToTheSameEnd) {
    HttpDouble board(acceptingBoard);
    const std::unique_ptr<app::Session> session = openRun(board.url());
    ASSERT_TRUE(session);
    for (long frame = 1; frame <= kRunFrames; ++frame) ASSERT_TRUE(session->step());
    // The total is read from the live session and later compared with both the report's points and
    // the result stored in the recording, so all three must agree.
    const std::int32_t total = session->engine().store().getInt("Mainscore");
    // The wait comes before finish, so the report has to be sent while the session is still open,
    // not as part of closing it.
    ASSERT_TRUE(board.waitFor(1, "/v1/runs"));
    EXPECT_EQ(session->finish(), "");
    SeenRequest report;
    // The sign-in may be in the list as well, so the path is checked. If several reports were
    // there, the last would be kept.
    for (const SeenRequest& request : board.requests())
        if (request.path == "/v1/runs") report = request;
    const auto body = nlohmann::json::parse(report.body);
    EXPECT_EQ(body["level"], 2);
    EXPECT_EQ(body["ship"], 0);
    EXPECT_EQ(body["colour"], 0);
    EXPECT_EQ(body["points"], total) << "the run's own points (the total began at 0)";
    EXPECT_EQ(body["outcome"], app::runEndWord(session->watch().end()));

    // An empty text comes back when the replay field is absent, is not base64url or does not
    // inflate.
    const std::string text = inflatedReplay(report.body);
    const replay::ReplayRead read = replay::parseReplay(text, "report");
    ASSERT_TRUE(read.replay) << read.error;
    EXPECT_TRUE(read.replay->start.startsInRun);
    EXPECT_EQ(read.replay->start.level, 2);
    EXPECT_EQ(read.replay->result.outcome, body["outcome"]);
    EXPECT_EQ(read.replay->result.points, total);

    const std::filesystem::path file = dir.path() / "report.cfreplay";
    // The unnamed stream is closed at the end of this statement, so the whole recording is on disk
    // before the replay command opens it.
    std::ofstream(file) << text;
    // openRun left the double's address in the settings. Resetting them keeps the replay off the
    // board, and the separate data folder below keeps the run's stored state out of it.
    game::GameSettings::current() = game::GameSettings{};
    app::CommonOptions options;
    options.headless = true;
    options.dataDir = dir.path() / "replay-data";
    std::ostringstream out, replayErr;
    // Exit code 0 is the pass; both streams are printed otherwise, as they hold the command's own
    // account of what differed.
    EXPECT_EQ(app::runReplayCommand(file, options, out, replayErr), 0) << out.str() << replayErr.str();
}

}  // namespace
}  // namespace cf::test

namespace cf::test {
namespace {

TEST_F(BoardGameTest, TheMenuSignsInOnTheBoardAndACollectedChestBonusIsReported) {
    HttpDouble board(acceptingBoard);
    game::GameSettings::current().boardUrl = board.url();
    game::GameSettings::current().boardName = "Chest Hunter";
    app::CommonOptions options;
    options.headless = true;
    options.dataDir = dir.path() / "data";
    app::HeadlessSession session(options, app::SessionSetup{}, err);
    std::vector<std::string> lines;
    session.log().add([&](std::string_view line) { lines.emplace_back(line); });
    Driver driver(session.game());
    // The menu's first frame signs in; its completion comes back on a later frame.
    ASSERT_TRUE(eventually([&] {
        // Each poll runs a frame, because the sign-in's completion is delivered by frames;
        // sleeping alone would never bring it.
        driver.step();
        // The double answers with the name Pilot-TEST, yet the line must carry the name from the
        // settings.
        return std::find(lines.begin(), lines.end(), "Login Success = Chest Hunter") != lines.end();
    }));
    EXPECT_EQ(board.requests().front().path, "/v1/signin");
    // The rating prompt is dismissed only if it is there and active; the test goes on the same way
    // without it.
    if (GameObject* rating = driver.find("btnNotNow"); rating && rating->activeInHierarchy()) driver.click("btnNotNow");
    const std::int32_t before = session.engine().store().getInt("Mainscore");
    driver.click("chestbutton");
    driver.click("btnclosescore");
    // The bonus is taken as a difference, so it holds whatever total the store began with: a total
    // going from 50 to 200 would give 150. The total must therefore be read before the chest is
    // clicked.
    const std::int32_t bonus = session.engine().store().getInt("Mainscore") - before;
    // Stops the test when nothing was collected, since comparing the report with a bonus of 0
    // would prove little.
    ASSERT_GE(bonus, 100);
    ASSERT_TRUE(board.waitFor(1, "/v1/chest"));
    for (const SeenRequest& request : board.requests()) {
        // The sign-in shares the list, so other paths are passed over; the wait above makes sure
        // at least one chest report is compared.
        if (request.path != "/v1/chest") continue;
        const auto body = nlohmann::json::parse(request.body);
        EXPECT_EQ(body["points"], bonus);
    }
    EXPECT_EQ(session.finish(), "");
}

}  // namespace
}  // namespace cf::test
