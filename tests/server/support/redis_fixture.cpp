// redis-server started and watched.
#include "server/support/redis_fixture.h"

#include <signal.h>

#include <stdexcept>
#include <thread>

namespace cf::test {

// Keeps a redis-server process for a test and takes it as ready once redis-cli gets PONG from it.
// The constructor finds a port and calls start(), moving to another port when that fails.
// Afterwards kill9() and start(), in that order, act out a crash and a restart on the same folder
// and port. Both programs are found through PATH, and the readiness check needs redis-cli as much
// as cli() does.
bool redisAvailable() {
    return std::system("command -v redis-server >/dev/null 2>&1 && command -v redis-cli >/dev/null 2>&1") == 0;
}

RedisFixture::RedisFixture(const std::filesystem::path& folder, std::vector<std::string> extra)
    : folder_(folder), extra_(std::move(extra)) {
    // Must exist before start(), which puts the output files there and makes it the server's
    // working folder.
    std::filesystem::create_directories(folder_);
    for (int attempt = 0; attempt < 5; ++attempt) {
        port_ = freeLoopbackPort();
        try {
            start();
            return;
        } catch (const std::runtime_error&) {
            if (attempt == 4) throw;  // the port was taken between the probe and the start
        }
    }
}

RedisFixture::~RedisFixture() { kill9(); }

void RedisFixture::kill9() {
    // Empty after an earlier kill9(), so the destructor can call this again without effect.
    if (!process_) return;
    process_->signal(SIGKILL);
    process_->wait(std::chrono::seconds(10));
    process_.reset();
}

void RedisFixture::start() {
    // Without daemonizing the server stays a direct child, so the pid held by process_ is the one
    // that SIGKILL must reach.
    std::vector<std::string> args{"redis-server",
                                  "--port",
                                  std::to_string(port_),
                                  "--bind",
                                  "127.0.0.1",
                                  "--dir",
                                  folder_.string(),
                                  "--appendonly",
                                  "yes",
                                  "--appendfsync",
                                  "always",
                                  "--save",
                                  "",
                                  "--daemonize",
                                  "no",
                                  "--protected-mode",
                                  "yes",
                                  "--logfile",
                                  (folder_ / "redis.log").string()};
    args.insert(args.end(), extra_.begin(), extra_.end());
    // The counter gives each start its own output files, since ChildProcess would append to old
    // ones.
    process_ = std::make_unique<ChildProcess>(args, folder_ / ("redis-" + std::to_string(++starts_)));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        // A server that cannot bind its port exits, and the constructor can then move on without
        // waiting out the deadline.
        if (!process_->running()) throw std::runtime_error("redis-server ended at its start");
        if (answers()) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    throw std::runtime_error("redis-server did not answer within 10 s");
}

std::string RedisFixture::cli(const std::vector<std::string>& args) const {
    std::vector<std::string> all{"redis-cli", "-h", "127.0.0.1", "-p", std::to_string(port_)};
    all.insert(all.end(), args.begin(), args.end());
    std::string out;
    // The file name is fixed, so calls on one fixture must not overlap. The exit code is not
    // looked at; a failure shows only in the output.
    runToEnd(all, folder_ / "cli", std::chrono::seconds(30), &out);
    // Left in place, this output would come before that of the next command.
    std::filesystem::remove(folder_ / "cli.out");
    return out;
}

// Compares only the beginning because redis-cli ends its output with a newline. An error reply, as
// while the AOF is loading, counts as not ready.
bool RedisFixture::answers() const { return cli({"PING"}).starts_with("PONG"); }

}  // namespace cf::test
