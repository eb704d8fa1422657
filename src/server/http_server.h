#pragma once
// HTTP/1.1 on Boost.Beast: keep-alive connections, a cap on header and body size
// (a body past it is refused from its Content-Length, unread), a read timeout and
// a write timeout, one access-log line per request. stop() closes the
// listener and idle connections at once and lets requests in flight finish and be
// answered (with "Connection: close"); run() returns when the last is done.
// Handlers run on the I/O threads and may block (a Redis round trip).
#include <atomic>
#include <chrono>
#include <functional>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <string>

#include "server/http_types.h"

namespace cf::server {

struct HttpLimits {
    std::size_t maxBodyBytes = 512u * 1024u;
    std::size_t maxHeaderBytes = 16u * 1024u;
    // A kept-alive connection may wait this long for its next request, and a
    // request must then arrive whole within this from its first byte.
    std::chrono::milliseconds readTimeout{10000};
    std::chrono::milliseconds writeTimeout{10000};
};

using HttpHandler = std::function<HttpResponse(const HttpRequest&)>;

class HttpServer {
public:
    // Binds at once (host "127.0.0.1", port 0 for any free one); throws std::runtime_error
    // with one line when it cannot.
    HttpServer(const std::string& host, int port, HttpLimits limits, HttpHandler handler, std::ostream& accessLog);
    ~HttpServer();
    int port() const;
    // Serves on `threads` threads until stop() and the last request in flight ends.
    void run(int threads);
    // Safe from any thread (and from a signal's watcher).
    void stop();

    struct State;  // the listener, the sessions, the I/O context (http_server.cpp)

private:
    std::shared_ptr<State> state_;
};

}  // namespace cf::server
