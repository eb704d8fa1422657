// The board's processes for a test.
#include "server/support/board_fixture.h"

#include <signal.h>

#include <stdexcept>
#include <thread>

#include "board/protocol.h"

namespace cf::test {

// Runs a board as real child processes with their files under one temporary folder. Redis comes
// first, as the RedisFixture constructor returns only once it answers, and the server is then
// started with its address. The server reports its port through a file, and port_ keeps it for
// client() and for restarts. When a seed list is given, redis_ stays null, so redis() must not be
// used, and redisArg() passes the seeds on. The free functions make a replay with the game and
// wrap it as a report.
BoardFixture::BoardFixture(std::vector<std::string> serveArgs, std::string redis, std::vector<std::string> redisArgs)
    : folder_("cf-board-"), serveArgs_(std::move(serveArgs)), redisSeeds_(std::move(redis)) {
    if (redisSeeds_.empty()) redis_ = std::make_unique<RedisFixture>(folder_.path() / "redis", std::move(redisArgs));
    startServer();
}

// Members are destroyed in reverse order after this: server_, redis_, then folder_, so the folder
// outlasts the processes that write into it.
BoardFixture::~BoardFixture() {
    if (server_) killServer(SIGKILL);
}

void BoardFixture::startServer() {
    const std::filesystem::path portFile = folder_.path() / "port";
    // A file left from an earlier start would end the wait below before the new server is up.
    std::filesystem::remove(portFile);
    // On the first start port_ is 0, which lets the system choose a free port.
    std::vector<std::string> args{CF_BOARD_BINARY, "serve",    "--listen",    "127.0.0.1:" + std::to_string(port_),
                                  "--redis",       redisArg(), "--port-file", portFile.string(),
                                  "--threads",     "4"};
    args.insert(args.end(), serveArgs_.begin(), serveArgs_.end());
    server_ = std::make_unique<ChildProcess>(args, folder_.path() / "server");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!std::filesystem::exists(portFile)) {
        // An early exit is noticed here at once instead of after the full 20 s.
        if (!server_->running() || std::chrono::steady_clock::now() > deadline)
            throw std::runtime_error("colourflight-board did not start: " + server_->err());
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    port_ = std::stoi(readFile(portFile));  // the same port again after a restart
}

// Call this before another startServer(): the new process is started before the old ChildProcess
// is destroyed, so a server still running would hold the port.
void BoardFixture::killServer(int signal) {
    server_->signal(signal);
    server_->wait(std::chrono::seconds(30));
}

std::string BoardFixture::verify(std::vector<std::string> extra) {
    std::vector<std::string> args{CF_BOARD_BINARY, "verify",  "--redis",          redisArg(), "--drain",
                                  "--consumer",    "drainer", "--flight-slack-s", "100000000"};
    args.insert(args.end(), extra.begin(), extra.end());
    std::string out;
    const int code =
        runToEnd(args, folder_.path() / ("verify-" + std::to_string(++runs_)), std::chrono::seconds(240), &out);
    // The code is -1 when the 240 s limit passed.
    if (code != 0) throw std::runtime_error("the verifier ended with " + std::to_string(code));
    return out;
}

std::unique_ptr<ChildProcess> BoardFixture::startVerifier(const std::string& consumer, std::vector<std::string> extra) {
    std::vector<std::string> args{CF_BOARD_BINARY, "verify", "--redis",          redisArg(),
                                  "--consumer",    consumer, "--flight-slack-s", "100000000"};
    args.insert(args.end(), extra.begin(), extra.end());
    // The caller owns the process, and destroying it kills the verifier. Starting the same
    // consumer name again appends to the same output files.
    return std::make_unique<ChildProcess>(args, folder_.path() / ("verifier-" + consumer));
}

std::string recordRun(const RecordingRequest& request, const std::filesystem::path& folder) {
    // Counts over all calls in the program, so recordings in one folder do not collide: the first
    // uses game-1 and game-1.replay.
    static int count = 0;
    const std::filesystem::path data = folder / ("game-" + std::to_string(++count));
    // Beside the data folder: the game records nowhere inside it.
    const std::filesystem::path file = folder / ("game-" + std::to_string(count) + ".replay");
    std::filesystem::create_directories(data);
    // The store has to be written before the pilot flies, because the run starts from this data
    // folder.
    if (request.storedPoints) {
        const int code = runToEnd({CF_GAME_BINARY, "store", "set", "Mainscore", "--int",
                                   std::to_string(*request.storedPoints), "--data-dir", data.string()},
                                  data / "store", std::chrono::seconds(60));
        if (code != 0) throw std::runtime_error("store set failed");
    }
    const int code = runToEnd({CF_GAME_BINARY, "autoplay", "--level", std::to_string(request.level), "--ship",
                               std::to_string(request.ship), "--colour", std::to_string(request.colour), "--unlock-all",
                               "--headless", "--record", file.string(), "--data-dir", data.string()},
                              data / "autoplay", std::chrono::seconds(240));
    // Both 0 and 1 count as a finished run. Other codes, including -1 for the time limit, throw.
    if (code != 0 && code != 1) throw std::runtime_error("autoplay failed: " + std::to_string(code));
    return readFile(file);
}

// The claim is not compared with the replay, so a test can report points or a level that the
// recording does not show.
std::string runBody(const std::string& rid, int level, int ship, int colour, std::int64_t points,
                    const std::string& outcome, const std::string& replayFile) {
    board::RunReport report;
    report.id = rid;
    report.level = level;
    report.ship = ship;
    report.colour = colour;
    report.points = points;
    report.outcome = outcome;
    report.replay = compressForReport(replayFile);
    return board::toJson(report);
}

}  // namespace cf::test
