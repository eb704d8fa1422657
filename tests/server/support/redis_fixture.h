#pragma once
// A real redis-server on a free loopback port in a temporary folder, with the AOF
// on and fsync on every write (as the board runs it), killed with the fixture.
// Bounded: it must answer PING within 10 s of its start.
#include <memory>
#include <string>
#include <vector>

#include "server/support/child_process.h"

namespace cf::test {

// Whether redis-server (and redis-cli) can be started here; tests skip without them.
bool redisAvailable();

class RedisFixture {
public:
    // `extra`: more redis-server options (the cluster's).
    explicit RedisFixture(const std::filesystem::path& folder, std::vector<std::string> extra = {});
    ~RedisFixture();
    int port() const { return port_; }
    std::string address() const { return "127.0.0.1:" + std::to_string(port_); }
    void kill9();  // SIGKILL, as a crash
    void start();  // again on the same folder and port (its AOF is read back)
    // One command through redis-cli; its output.
    std::string cli(const std::vector<std::string>& args) const;

private:
    bool answers() const;
    std::filesystem::path folder_;
    std::vector<std::string> extra_;
    int port_ = 0;
    int starts_ = 0;
    std::unique_ptr<ChildProcess> process_;
};

}  // namespace cf::test
