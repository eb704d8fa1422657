#pragma once
// One HTTP exchange with the board, made on the sender's worker thread (it waits
// for the network; nothing on the game's thread ever calls it).
#include <atomic>
#include <string>
#include <utility>
#include <vector>

namespace cf::board {

struct HttpRequest {
    std::string method;  // "GET" or "POST"
    std::string url;     // the board's address and the path with its query
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
};

struct HttpAnswer {
    int status = 0;             // 0: no answer (unreachable, timed out, cut off)
    std::string body;           // at most kMaxAnswerBytes
    std::string error;          // why there was no answer
    int retryAfterSeconds = 0;  // a 429's Retry-After, 0 when absent
};

// The longest wait for one exchange, and the most of an answer that is read.
inline constexpr long kConnectTimeoutSeconds = 5;
inline constexpr long kExchangeTimeoutSeconds = 30;
inline constexpr std::size_t kMaxAnswerBytes = 1u << 20;

class HttpTransport {
public:
    virtual ~HttpTransport() = default;
    // Blocks the calling thread; gives up early once `cancel` is set.
    virtual HttpAnswer exchange(const HttpRequest& request, const std::atomic<bool>& cancel) = 0;
};

// libcurl's.
class CurlTransport final : public HttpTransport {
public:
    CurlTransport();
    ~CurlTransport() override;
    HttpAnswer exchange(const HttpRequest& request, const std::atomic<bool>& cancel) override;

private:
    void* curl_;
};

}  // namespace cf::board
