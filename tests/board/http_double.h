#pragma once
// A scripted HTTP server on 127.0.0.1 (a free port) standing in for the board: it
// keeps every request it reads and answers each with what the test's script says,
// one request per connection. An answer may be held until the test releases it
// (a slow board); a held answer is let go after at most kLongestHoldSeconds, and
// everything stops with the double.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace cf::test {

struct SeenRequest {
    std::string method, path;
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
};

struct ScriptedAnswer {
    ScriptedAnswer(int status = 200, std::string body = {}, bool hold = false, std::string raw = {})
        : status(status), body(std::move(body)), hold(hold), raw(std::move(raw)) {}
    int status;
    std::string body;
    bool hold;        // wait for release() (or the longest hold) before answering
    std::string raw;  // when set: these bytes instead of an HTTP answer (garbage)
};

class HttpDouble {
public:
    static constexpr int kLongestHoldSeconds = 10;

    explicit HttpDouble(std::function<ScriptedAnswer(const SeenRequest&)> script);
    ~HttpDouble();
    HttpDouble(const HttpDouble&) = delete;
    HttpDouble& operator=(const HttpDouble&) = delete;

    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::vector<SeenRequest> requests() const;
    // Waits (at most `limit`) until `count` requests with a path starting `prefix`
    // have been read; false when they did not come.
    bool waitFor(std::size_t count, const std::string& prefix = "",
                 std::chrono::seconds limit = std::chrono::seconds(20)) const;
    std::size_t held() const;  // answers waiting for release()
    void release();            // lets every held answer go, now and from now on

private:
    void serve();
    void answer(int client);
    std::size_t countWith(const std::string& prefix) const;

    std::function<ScriptedAnswer(const SeenRequest&)> script_;
    int listener_ = -1;
    int port_ = 0;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<SeenRequest> requests_;
    std::size_t held_ = 0;
    bool released_ = false;
    bool stopping_ = false;
    std::vector<std::thread> handlers_;
    std::thread acceptor_;
};

}  // namespace cf::test
