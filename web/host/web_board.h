#pragma once
// The board's carrier in the browser: the page's own origin's board, reached with
// the browser's fetch from web/page/cf_board.js, which also keeps the player's key
// (WebCrypto Ed25519, non-extractable, in IndexedDB), signs every request and
// compresses the recordings (CompressionStream, zlib). Nothing here waits: an
// exchange is handed to the page and its answer comes back between frames.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "board_client/board_carrier.h"

namespace cf::web {

class PageBoard final : public board::BoardCarrier {
public:
    // The page's board when cf_board.js found one at the page's start (its health
    // answered and the key is ready); null otherwise, and then nothing is sent.
    static std::shared_ptr<PageBoard> fromPage();
    ~PageBoard() override;

    std::string playerId() const override { return playerId_; }
    std::string defaultName() const override { return defaultName_; }
    void packReplay(std::string replayText, std::function<void(std::string)> done) override;
    void start(board::BoardClient& client) override;
    void wake() override { woken_ = true; }
    void stop() override;
    void pump() override;

    // From the page (between frames).
    void answered(int exchange, const board::HttpAnswer& answer);
    void packed(int pack, std::string replay);

private:
    PageBoard(std::string playerId, std::string defaultName);

    std::string playerId_, defaultName_;
    board::BoardClient* client_ = nullptr;
    bool woken_ = true;
    board::BoardClock::time_point askAgainAt_ = board::BoardClock::time_point::max();
    int inFlight_ = 0;  // the exchange the page is carrying; 0: none
    int lastNumber_ = 0;
    board::BoardExchange carrying_;
    std::map<int, std::function<void(std::string)>> packing_;
};

}  // namespace cf::web
