#pragma once
// A player's side of the board for tests and benchmarks: HTTP/1.1 over one kept-
// alive connection (Boost.Beast, blocking), requests signed with libsodium as the
// game signs them.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "board/signing.h"

namespace cf::test {

struct Answer {
    int status = 0;  // 0: no answer (connection refused or closed)
    std::string body;
    std::map<std::string, std::string> headers;  // lower-case names
};

class BoardClient {
public:
    explicit BoardClient(int port);
    ~BoardClient();
    // An unsigned request.
    Answer request(const std::string& method, const std::string& target, const std::string& body = "");
    // One without a body, with these headers.
    Answer request(const std::string& method, const std::string& target,
                   const std::map<std::string, std::string>& headers);
    // A signed one; `time` and `nonce` default to now and a fresh random one.
    Answer signedRequest(const board::KeyPair& keys, const std::string& method, const std::string& target,
                         const std::string& body, std::optional<std::int64_t> time = std::nullopt,
                         std::optional<std::string> nonce = std::nullopt);
    // Bytes as they are, then one answer read (for requests no client would send).
    Answer raw(const std::string& bytes);
    // `first`, then `between()`, then `rest` on the same connection; the answer's status.
    int rawInParts(const std::string& first, const std::string& rest, const std::function<void()>& between);

private:
    struct Connection;
    Answer send(const std::string& method, const std::string& target, const std::string& body,
                const std::map<std::string, std::string>& headers);
    int port_;
    std::unique_ptr<Connection> connection_;
};

// zlib at its best compression.
std::string zlibOf(const std::string& bytes);
// The recording compressed and encoded as the game sends it.
std::string compressForReport(const std::string& replayFile);
std::int64_t unixNow();

}  // namespace cf::test
