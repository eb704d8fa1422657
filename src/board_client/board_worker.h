#pragma once
// The desktop's carrier: a worker thread that signs each exchange with the
// player's key (libsodium), carries it over an HttpTransport (libcurl by default)
// and waits between attempts; replays are packed with zlib on the calling thread.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "board/signing.h"
#include "board_client/board_carrier.h"
#include "board_client/board_http.h"
#include "platform/log.h"

namespace cf::board {

struct BoardWorkerOptions {
    std::string url;                           // the board's address, without a trailing '/'
    std::filesystem::path keyFolder;           // where `board-key` is kept; empty: a key for this process only
    std::optional<KeyPair> keys;               // a fixed key (tests); empty: the key file's
    std::shared_ptr<HttpTransport> transport;  // empty: libcurl
    std::function<std::int64_t()> unixNow;     // the clock requests are signed with; empty: the system's
};

class BoardWorker final : public BoardCarrier {
public:
    // Reads or makes the key; a key that cannot be had logs one line on `log`
    // (which must outlive this) and leaves playerId() empty.
    BoardWorker(BoardWorkerOptions options, const Log& log);
    ~BoardWorker() override;

    std::string playerId() const override { return playerId_; }
    std::string defaultName() const override;
    void packReplay(std::string replayText, std::function<void(std::string)> done) override;
    void start(BoardClient& client) override;
    void wake() override;
    void stop() override;

private:
    void loop();
    HttpAnswer carry(const BoardExchange& exchange);

    std::string url_;
    std::optional<KeyPair> keys_;
    std::string playerId_;
    std::shared_ptr<HttpTransport> transport_;
    std::function<std::int64_t()> unixNow_;
    BoardClient* client_ = nullptr;

    std::atomic<bool> stopping_ = false;
    std::mutex mutex_;
    std::condition_variable wakeUp_;
    bool woken_ = false;  // guarded by mutex_
    std::thread thread_;
};

}  // namespace cf::board
