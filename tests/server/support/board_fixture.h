#pragma once
// A board on this machine for one test: a Redis of its own, colourflight-board on
// a free loopback port, verifiers run to an empty queue; and recordings made by
// the game's own pilot at test time (autoplay --headless --record).
#include <memory>
#include <string>
#include <vector>

#include "server/support/board_client.h"
#include "server/support/child_process.h"
#include "server/support/redis_fixture.h"

namespace cf::test {

class BoardFixture {
public:
    // `serveArgs`: more options for the server. Verifiers are run by verify(). With
    // `redis` (a seed list) the board uses that Redis instead of starting its own.
    // `redisArgs`: more options for the Redis it starts.
    explicit BoardFixture(std::vector<std::string> serveArgs = {}, std::string redis = "",
                          std::vector<std::string> redisArgs = {});
    ~BoardFixture();

    const std::filesystem::path& folder() const { return folder_.path(); }
    RedisFixture& redis() { return *redis_; }
    int port() const { return port_; }
    BoardClient client() const { return BoardClient(port_); }

    void startServer();
    void killServer(int signal);  // and waits for it to end
    ChildProcess& server() { return *server_; }
    // A verifier that works until no job is left; its output lines.
    std::string verify(std::vector<std::string> extra = {});
    // The verifier started in the background (not draining).
    std::unique_ptr<ChildProcess> startVerifier(const std::string& consumer, std::vector<std::string> extra = {});
    std::string redisArg() const { return redisSeeds_.empty() ? redis_->address() : redisSeeds_; }

private:
    TempFolder folder_;
    std::unique_ptr<RedisFixture> redis_;
    std::vector<std::string> serveArgs_;
    std::string redisSeeds_;
    std::unique_ptr<ChildProcess> server_;
    int port_ = 0;
    int runs_ = 0;
};

struct RecordingRequest {
    int level = 1, ship = 0, colour = 0;
    std::optional<int> storedPoints;  // "Mainscore" set in the store before the run (an edited store)
};
// A recording of the pilot's run, as the replay file; each call flies it again
// (the wall clock in it differs, so each is a recording of its own).
std::string recordRun(const RecordingRequest& request, const std::filesystem::path& folder);

// The report body of a recording, with the claim given.
std::string runBody(const std::string& rid, int level, int ship, int colour, std::int64_t points,
                    const std::string& outcome, const std::string& replayFile);

}  // namespace cf::test
