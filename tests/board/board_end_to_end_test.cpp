// Two games on two data folders against the real board (colourflight-board on a
// redis-server of its own, both on 127.0.0.1 in a temporary folder): each flies a
// run, the verifier flies the recordings again, and each game's board view shows
// both verified totals and ranks.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "app/session.h"
#include "board/board_fixture.h"
#include "engine/loop/engine.h"
#include "engine/store/sqlite_store.h"
#include "platform/kv_store.h"
#include "state/game_settings.h"

#ifdef CF_BOARD_SERVER

namespace cf::test {
namespace {

// A child process, ended (SIGTERM, then SIGKILL) with the object.
class Child {
public:
    explicit Child(std::vector<std::string> argv, const std::filesystem::path& output) {
        // If fork fails, pid_ is -1, and both wait and stop then have nothing to do.
        pid_ = ::fork();
        // The child either becomes the new program or leaves with 127, the shell's code for a
        // command not found. It must not return from here, or a second copy of the test would run
        // on.
        if (pid_ == 0) {
            std::vector<char*> args;
            for (std::string& arg : argv) args.push_back(arg.data());
            // execvp finds the end of the arguments by this null pointer.
            args.push_back(nullptr);
            // Opening with "w" empties the log, so stderr is opened second and with "a" to join
            // the same file without emptying it again.
            std::freopen(output.c_str(), "w", stdout);
            std::freopen(output.c_str(), "a", stderr);
            ::execvp(args[0], args.data());
            ::_exit(127);
        }
    }
    ~Child() { stop(); }
    // Waits for the child's own end (at most `seconds`); its exit code, or -1.
    int wait(int seconds) {
        // A hundred polls of 10 ms make a second, so wait(60) looks up to 6000 times before it
        // gives up.
        for (int i = 0; i < seconds * 100 && pid_ > 0; ++i) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                // The process has been reaped and its number may be used again, so it is forgotten
                // here and the destructor's stop sends it no signal.
                pid_ = -1;
                // A child ended by a signal gives -1, the same as a timeout. The two differ in
                // pid_, which stays positive after a timeout.
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            ::usleep(10000);
        }
        return -1;
    }
    void stop() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        // Ten seconds to end on SIGTERM. Checking pid_ as well keeps SIGKILL for a child that is
        // still running, since -1 also stands for one the signal ended.
        if (wait(10) == -1 && pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
};

int freePort() {
    const std::string url = deadBoardUrl();
    return std::stoi(url.substr(url.rfind(':') + 1));
}

struct Pilot {
    const char* name;
    int level;
    std::filesystem::path data;
    // Filled in after the game's run and later compared with the total the board shows.
    std::int32_t points = 0;
};

TEST(BoardEndToEnd, TwoGamesOnTwoDataFoldersSeeEachOthersVerifiedTotalsAndRanks) {
    // Declared first, so it is removed last: the children are stopped in reverse order, the board
    // before its redis, while their folder still exists.
    TempDir dir;
    const int redisPort = freePort();
    // The empty save rule and the append-only file turned off keep redis from saving its data to
    // disk; the board's records end with the test.
    Child redis({"redis-server", "--port", std::to_string(redisPort), "--bind", "127.0.0.1", "--dir",
                 dir.path().string(), "--save", "", "--appendonly", "no"},
                dir.path() / "redis.log");
    const std::string redisAddress = "127.0.0.1:" + std::to_string(redisPort);
    const std::filesystem::path portFile = dir.path() / "board.port";
    // Port 0 lets the system choose a free port, and the board reports its choice in the port
    // file, which the test reads below.
    Child server({CF_BOARD_SERVER, "serve", "--listen", "127.0.0.1:0", "--redis", redisAddress, "--port-file",
                  portFile.string()},
                 dir.path() / "board.log");
    ASSERT_TRUE(eventually([&] { return std::filesystem::exists(portFile); })) << "the board did not start";
    int boardPort = 0;
    std::ifstream(portFile) >> boardPort;
    const std::string url = "http://127.0.0.1:" + std::to_string(boardPort);

    Pilot pilots[] = {{"Alpha Pilot", 2, dir.path() / "alpha"}, {"Beta Pilot", 4, dir.path() / "beta"}};
    for (Pilot& pilot : pilots) {
        SCOPED_TRACE(pilot.name);
        // These settings are shared by the whole process, so they are set before each session
        // opens and put back to the defaults after the loop.
        game::GameSettings::current().boardUrl = url;
        game::GameSettings::current().boardName = pilot.name;
        app::CommonOptions options;
        options.headless = true;
        options.dataDir = pilot.data;
        app::SessionSetup setup;
        setup.opening = app::SessionSetup::Opening::Run;
        setup.run = {pilot.level, 0, 0};
        std::ostringstream err;
        const std::unique_ptr<app::Session> session = app::openSession(options, setup, err);
        ASSERT_TRUE(session);
        // The session hands out a general leaderboard; the cast checks that the online client is
        // behind it and gives access to its unsent count.
        auto* online = dynamic_cast<board::BoardClient*>(&session->engine().leaderboard());
        ASSERT_NE(online, nullptr);
        // Long enough for the run to end and save its points; if it were not, the check on
        // Mainscore below would fail.
        for (int frame = 0; frame < 520; ++frame) ASSERT_TRUE(session->step());
        pilot.points = session->engine().store().getInt("Mainscore");
        ASSERT_GT(pilot.points, 0);
        // Waited for before the session is finished, so both recordings have reached the board
        // when the verifier starts.
        ASSERT_TRUE(eventually([&] { return online->unsentReports() == 0; })) << "the board took the run";
        EXPECT_EQ(session->finish(), "");
    }
    game::GameSettings::current() = game::GameSettings{};

    // Started after both games have reported, so one pass covers the two runs. With --drain it
    // ends by itself when the queue is empty, and its exit code can be waited for.
    Child verifier({CF_BOARD_SERVER, "verify", "--redis", redisAddress, "--drain"}, dir.path() / "verify.log");
    ASSERT_EQ(verifier.wait(60), 0) << "the verifier flew every recording and ended";

    // Each game's view, read from the board with the game's own key.
    const std::string expected[2][2] = {{"2.   Alpha Pilot   " + std::to_string(pilots[0].points), "Alpha"},
                                        {"1.   Beta Pilot   " + std::to_string(pilots[1].points), "Beta"}};
    // The expected lines have Beta first and Alpha second, so a change in what the levels pay is
    // caught here and not as a puzzling mismatch in the view.
    ASSERT_LT(pilots[0].points, pilots[1].points);
    for (const Pilot& pilot : pilots) {
        SCOPED_TRACE(pilot.name);
        board::BoardClientOptions options;
        options.url = url;
        options.name = pilot.name;
        // The game's own data folder holds its key, so this new client is the same player to the
        // board and the view can mark it as "You".
        options.keyFolder = pilot.data;
        options.database = pilot.data / SqliteStore::kFileName;
        board::BoardClient client(std::move(options));
        client.showLeaderboard("Highest Points", LeaderboardTimeScope::AllTime, nullptr);
        // The standing arrives while the client is pumped, so the wait has to pump on each try.
        ASSERT_TRUE(eventually([&] {
            client.pump();
            return client.standing().has_value();
        }));
        const std::vector<std::string> lines = client.viewLines();
        std::string all;
        for (const std::string& line : lines) all += line + "\n";
        // A standing can also arrive when the board was not reached, so this is checked before the
        // text; the joined lines show what came instead.
        ASSERT_TRUE(client.standing()->reached) << all;
        EXPECT_NE(all.find(expected[0][0]), std::string::npos) << all;
        EXPECT_NE(all.find(expected[1][0]), std::string::npos) << all;
        // The loop variable is a reference into the array, so comparing addresses tells whether
        // this is the first pilot, who ranks second.
        const std::string rank = &pilot == &pilots[0] ? "rank 2" : "rank 1";
        EXPECT_NE(all.find("You (" + std::string(pilot.name) + "): " + rank), std::string::npos) << all;
        EXPECT_NE(all.find("My runs waiting to be checked: 0"), std::string::npos) << all;
        client.showTab(1);
        EXPECT_NE(client.viewLines()[0].find("This week"), std::string::npos);
    }
}

}  // namespace
}  // namespace cf::test

#endif  // CF_BOARD_SERVER
