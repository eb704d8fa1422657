#pragma once
// How the board client's exchanges reach the board: the one part of the client that
// differs between the desktop (a worker thread with libcurl, libsodium's signatures
// and zlib; board_worker.h) and the browser (the page's fetch, WebCrypto and
// CompressionStream, web/host/web_board.h). The client decides what to send and
// what an answer means; a carrier signs, packs and carries.
//
// A carrier drives the client: whenever it has no exchange in flight it asks
// nextExchange(), carries that exchange and hands the answer to exchanged(), on one
// and the same thread (the desktop's worker, or the browser's main thread from
// pump()). With nothing due it asks again at the time nextExchange named, and at
// once after wake().
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "board_client/board_http.h"

namespace cf::board {

class BoardClient;

// One exchange the client wants made, its path relative to the board's address.
struct BoardExchange {
    enum class Purpose { SignIn, Report, Standing };
    Purpose purpose = Purpose::Report;
    std::string method;  // "GET" or "POST"
    std::string path;    // with its query
    std::string body;
    bool sign = false;  // carries the player's four signature headers
};

using BoardClock = std::chrono::steady_clock;

class BoardCarrier {
public:
    virtual ~BoardCarrier() = default;

    // The player's id (base64url public key); "" when there is no key, and the
    // client then keeps the local board only.
    virtual std::string playerId() const = 0;
    // "Pilot-XXXX" of the player's public key.
    virtual std::string defaultName() const = 0;

    // The replay field of a run report: base64url of the zlib stream of `replayText`,
    // given to `done` on the main thread (at once, or from a later pump()); "" when
    // it could not be packed.
    virtual void packReplay(std::string replayText, std::function<void(std::string)> done) = 0;

    // Starts driving `client` (called once, by the client, when it is ready).
    virtual void start(BoardClient& client) = 0;
    // New work: ask the client again now (main thread).
    virtual void wake() = 0;
    // No more exchanges; the one in flight is given up. Called by the client's
    // destructor before anything of the client goes.
    virtual void stop() = 0;
    // Main thread, every frame the client is pumped.
    virtual void pump() {}
};

}  // namespace cf::board
