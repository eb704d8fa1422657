// The page's board: exchanges and recordings handed to web/page/cf_board.js.
#include "web/host/web_board.h"

#include <emscripten.h>

#include <cstdlib>
#include <optional>

#include "board_client/board_client.h"

namespace cf::web {

namespace {

PageBoard* thePageBoard = nullptr;  // the page's one board, for the page's answers

std::string pageText(char* text) {
    std::string copy = text ? text : "";
    std::free(text);
    return copy;
}

}  // namespace

std::shared_ptr<PageBoard> PageBoard::fromPage() {
    // Both strings are made by the page with malloc; empty when it has no board.
    char* id = reinterpret_cast<char*>(EM_ASM_INT({ return Module.cfBoardText('id'); }));
    char* name = reinterpret_cast<char*>(EM_ASM_INT({ return Module.cfBoardText('name'); }));
    std::string playerId = pageText(id), defaultName = pageText(name);
    if (playerId.empty() || defaultName.empty() || thePageBoard) return nullptr;
    auto board = std::shared_ptr<PageBoard>(new PageBoard(std::move(playerId), std::move(defaultName)));
    thePageBoard = board.get();
    return board;
}

PageBoard::PageBoard(std::string playerId, std::string defaultName)
    : playerId_(std::move(playerId)), defaultName_(std::move(defaultName)) {}

PageBoard::~PageBoard() {
    if (thePageBoard == this) thePageBoard = nullptr;
}

void PageBoard::packReplay(std::string replayText, std::function<void(std::string)> done) {
    const int number = ++lastNumber_;
    packing_[number] = std::move(done);
    EM_ASM({ Module.cfBoardPack($0, UTF8ToString($1, $2)); }, number, replayText.data(), replayText.size());
}

void PageBoard::start(board::BoardClient& client) {
    client_ = &client;
    woken_ = true;
}

void PageBoard::stop() {
    client_ = nullptr;
    packing_.clear();
    inFlight_ = 0;
}

void PageBoard::pump() {
    if (!client_ || inFlight_ != 0) return;
    const auto now = board::BoardClock::now();
    if (!woken_ && now < askAgainAt_) return;
    woken_ = false;
    std::optional<board::BoardExchange> exchange = client_->nextExchange(now, askAgainAt_);
    if (!exchange) return;
    carrying_ = std::move(*exchange);
    inFlight_ = ++lastNumber_;
    EM_ASM({ Module.cfBoardSend($0, UTF8ToString($1), UTF8ToString($2), UTF8ToString($3, $4), $5); }, inFlight_,
           carrying_.method.c_str(), carrying_.path.c_str(), carrying_.body.data(), carrying_.body.size(),
           carrying_.sign ? 1 : 0);
}

void PageBoard::answered(int exchange, const board::HttpAnswer& answer) {
    if (!client_ || exchange != inFlight_) return;
    inFlight_ = 0;
    woken_ = true;  // the next one, at the next frame
    client_->exchanged(carrying_, answer);
}

void PageBoard::packed(int pack, std::string replay) {
    const auto found = packing_.find(pack);
    if (found == packing_.end()) return;
    auto done = std::move(found->second);
    packing_.erase(found);
    done(std::move(replay));
}

}  // namespace cf::web

// The page's answer to exchange `exchange`: status 0 with `error` when none came.
extern "C" EMSCRIPTEN_KEEPALIVE void cf_board_answer(int exchange, int status, const char* body, int retryAfter,
                                                     const char* error) {
    if (!cf::web::thePageBoard) return;
    cf::board::HttpAnswer answer;
    answer.status = status;
    answer.body = body ? body : "";
    answer.error = error ? error : "";
    answer.retryAfterSeconds = retryAfter;
    cf::web::thePageBoard->answered(exchange, answer);
}

// The page's packed recording for pack `pack` ("" when it could not be packed).
extern "C" EMSCRIPTEN_KEEPALIVE void cf_board_packed(int pack, const char* replay) {
    if (cf::web::thePageBoard) cf::web::thePageBoard->packed(pack, replay ? replay : "");
}
