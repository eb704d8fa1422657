// The desktop's carrier: the worker thread, the key and the signatures.
#include "board_client/board_worker.h"

#include <zlib.h>

#include "board/base64url.h"
#include "board/display_name.h"
#include "board/report_id.h"
#include "board_client/board_client.h"
#include "board_client/board_key_file.h"

namespace cf::board {

namespace {

// Wall-clock time, used for signatures only; the waits in `loop` go by `BoardClock`.
std::int64_t systemUnixSeconds() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

// zlib's stream format of the whole text; empty when zlib fails.
std::string deflated(const std::string& text) {
    // compressBound gives the worst case, so the buffer is large enough for any input. compress2
    // then sets `size` to the bytes really written, and the string is cut to that.
    uLongf size = compressBound(static_cast<uLong>(text.size()));
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(text.data()),
                  static_cast<uLong>(text.size()), Z_DEFAULT_COMPRESSION) != Z_OK)
        return {};
    out.resize(size);
    return out;
}

}  // namespace

BoardWorker::BoardWorker(BoardWorkerOptions options, const Log& log)
    : url_(std::move(options.url)),
      transport_(options.transport ? std::move(options.transport) : std::make_shared<CurlTransport>()),
      unixNow_(options.unixNow ? std::move(options.unixNow) : systemUnixSeconds) {
    // Given keys win over the folder, and without either a fresh pair is made that is not saved.
    if (options.keys) {
        keys_ = std::move(options.keys);
    } else if (options.keyFolder.empty()) {
        keys_ = makeKeyPair();
    } else {
        KeyFileResult read = loadOrMakeKey(options.keyFolder);
        if (read.keys)
            keys_ = std::move(read.keys);
        else
            log.write("Board: " + read.error);
    }
    if (keys_) playerId_ = playerIdOf(keys_->publicKey);
}

// The thread uses the members, so it has to be joined before they are destroyed.
BoardWorker::~BoardWorker() { stop(); }

std::string BoardWorker::defaultName() const { return keys_ ? board::defaultName(keys_->publicKey) : ""; }

// `done` runs before this returns, on the caller's thread, and gets an empty string when packing
// failed.
void BoardWorker::packReplay(std::string replayText, std::function<void(std::string)> done) {
    const std::string packed = deflated(replayText);
    done(packed.empty() ? "" : base64url(packed));
}

void BoardWorker::start(BoardClient& client) {
    // Without keys no thread starts, which is why `carry` can use `keys_` unchecked. A second call
    // while the thread exists does nothing.
    if (!keys_ || thread_.joinable()) return;
    client_ = &client;
    thread_ = std::thread([this] { loop(); });
}

void BoardWorker::wake() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex, so a wake that falls between the loop's check and its sleep is not
        // lost; one that comes during an exchange is remembered until the next wait.
        woken_ = true;
    }
    wakeUp_.notify_all();
}

// `stopping_` is also the cancel flag of the running exchange, so the join need not wait for the
// full network timeout. It is never cleared, so stopping is final. A second call is harmless, but
// the worker itself must not call this, as it cannot join itself.
void BoardWorker::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wakeUp_.notify_all();
    if (thread_.joinable()) thread_.join();
}

HttpAnswer BoardWorker::carry(const BoardExchange& exchange) {
    HttpRequest request{exchange.method, url_ + exchange.path, {}, exchange.body};
    if (exchange.sign) {
        // Signed anew at each attempt, with the current time and a new random nonce. The signature
        // covers the path but not the address in `url_`.
        const SignedHeaders headers =
            signRequest(*keys_, exchange.method, exchange.path, exchange.body, unixNow_(), randomHex32());
        request.headers = {{"X-CF-Key", headers.key},
                           {"X-CF-Time", headers.time},
                           {"X-CF-Nonce", headers.nonce},
                           {"X-CF-Signature", headers.signature}};
    }
    return transport_->exchange(request, stopping_);
}

void BoardWorker::loop() {
    while (!stopping_) {
        BoardClock::time_point due;
        // Either there is an exchange to carry now, or `due` says when to ask again.
        if (const std::optional<BoardExchange> exchange = client_->nextExchange(BoardClock::now(), due)) {
            const HttpAnswer answer = carry(*exchange);
            // The answer may only be the cut-off caused by stopping, so it is not passed on.
            if (stopping_) return;
            client_->exchanged(*exchange, answer);
            continue;
        }
        std::unique_lock lock(mutex_);
        const auto woken = [&] { return stopping_.load() || woken_; };
        // No deadline at all. It has its own branch because the largest time point can overflow in
        // a timed wait.
        if (due == BoardClock::time_point::max())
            wakeUp_.wait(lock, woken);
        else
            wakeUp_.wait_until(lock, due, woken);
        woken_ = false;
    }
}

}  // namespace cf::board
