// The scripted HTTP double.
#include "board/http_double.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace cf::test {

namespace {

// Header names ignore case, so they are stored in lower case and looked up that way, as with
// "x-cf-key". The cast matters because tolower is undefined for negative char values.
std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Reads one request (headers, then Content-Length bytes); false when the peer
// went away or sent no request within a few seconds.
bool readRequest(int client, SeenRequest& request) {
    std::string data;
    char buffer[65536];
    std::size_t headerEnd = std::string::npos;
    std::size_t length = 0;
    while (true) {
        pollfd ready{client, POLLIN, 0};
        // The limit of 5 s applies to each wait for more bytes, not to the request as a whole.
        if (::poll(&ready, 1, 5000) <= 0) return false;
        const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
        if (got <= 0) return false;
        data.append(buffer, static_cast<std::size_t>(got));
        // The headers are parsed once, when the blank line first appears. The search runs over
        // everything gathered so far, so an end mark split between two reads is still found.
        if (headerEnd == std::string::npos && (headerEnd = data.find("\r\n\r\n")) != std::string::npos) {
            std::size_t lineEnd = data.find("\r\n");
            const std::string first = data.substr(0, lineEnd);
            const std::size_t space = first.find(' ');
            request.method = first.substr(0, space);
            // For "GET /v1/top?n=10 HTTP/1.1" the spaces are at 3 and 16, so the path starts at 4
            // and is 16 - 3 - 1 = 12 characters long.
            request.path = first.substr(space + 1, first.find(' ', space + 1) - space - 1);
            std::size_t at = lineEnd + 2;
            while (at < headerEnd) {
                // This always finds an end: the last header's line break is the first half of the
                // blank-line mark at headerEnd.
                const std::size_t end = data.find("\r\n", at);
                const std::string line = data.substr(at, end - at);
                const std::size_t colon = line.find(':');
                if (colon != std::string::npos) {
                    std::string value = line.substr(colon + 1);
                    while (!value.empty() && value.front() == ' ') value.erase(0, 1);
                    request.headers[lower(line.substr(0, colon))] = value;
                }
                at = end + 2;
            }
            // Without this header the length stays 0 and the request is complete as soon as its
            // headers are.
            if (request.headers.count("content-length")) length = std::stoul(request.headers["content-length"]);
        }
        // The 4 is the blank-line mark itself: headers ending at 100 with a body of 20 need 124
        // bytes. Until then the loop reads on.
        if (headerEnd != std::string::npos && data.size() >= headerEnd + 4 + length) {
            request.body = data.substr(headerEnd + 4, length);
            return true;
        }
    }
}

void sendAll(int client, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // A send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a peer that
        // has gone into an error return; otherwise SIGPIPE could end the whole test process.
        const ssize_t n = ::send(client, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += static_cast<std::size_t>(n);
    }
}

}  // namespace

HttpDouble::HttpDouble(std::function<ScriptedAnswer(const SeenRequest&)> script) : script_(std::move(script)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;  // a free port
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 16) != 0)
        throw std::runtime_error("the HTTP double cannot listen on 127.0.0.1");
    socklen_t size = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
    // Started last, because the thread uses the listener at once. The socket already listens, so a
    // client connecting before the first accept is queued.
    acceptor_ = std::thread([this] { serve(); });
}

// The flags are set and announced first, so held answers wake instead of sitting out their time.
// The acceptor is joined before the handlers because it alone adds to their list, and the listener
// is closed once nobody polls it.
HttpDouble::~HttpDouble() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        released_ = true;
    }
    changed_.notify_all();
    acceptor_.join();
    for (std::thread& handler : handlers_) handler.join();
    ::close(listener_);
}

void HttpDouble::serve() {
    while (true) {
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
        }
        pollfd ready{listener_, POLLIN, 0};
        // Waking every 50 ms is what lets the loop notice stopping_; a plain accept would block
        // until another client came.
        if (::poll(&ready, 1, 50) <= 0) continue;
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        handlers_.emplace_back([this, client] { answer(client); });
    }
}

void HttpDouble::answer(int client) {
    SeenRequest request;
    if (readRequest(client, request)) {
        // The script runs outside the lock on the connection's own thread, so with several
        // connections open it may run more than once at the same time.
        const ScriptedAnswer scripted = script_(request);
        {
            std::unique_lock lock(mutex_);
            // Recorded before anything is sent, so whoever has received an answer will find its
            // request in the list.
            requests_.push_back(request);
            changed_.notify_all();
            if (scripted.hold) {
                ++held_;
                // The wait gives up the mutex, so tests can still ask for counts meanwhile. After
                // release, or when the time is up, the answer is sent all the same.
                changed_.wait_for(lock, std::chrono::seconds(kLongestHoldSeconds), [&] { return released_; });
                --held_;
            }
        }
        if (!scripted.raw.empty()) {
            sendAll(client, scripted.raw);
        } else {
            // Each connection serves one request and is then closed, which the Connection header
            // tells the client.
            sendAll(client, "HTTP/1.1 " + std::to_string(scripted.status) +
                                " Scripted\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: " +
                                std::to_string(scripted.body.size()) + "\r\n\r\n" + scripted.body);
        }
    }
    ::close(client);
}

std::vector<SeenRequest> HttpDouble::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

// Takes no lock itself: the caller must hold the mutex. waitFor calls it from its predicate with
// the mutex held, so locking here would lock it twice.
std::size_t HttpDouble::countWith(const std::string& prefix) const {
    std::size_t n = 0;
    for (const SeenRequest& request : requests_)
        if (request.path.starts_with(prefix)) ++n;
    return n;
}

// The count is checked again whenever a request is recorded, and false means the limit passed
// first. Requests seen before the call count too.
bool HttpDouble::waitFor(std::size_t count, const std::string& prefix, std::chrono::seconds limit) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, [&] { return countWith(prefix) >= count; });
}

std::size_t HttpDouble::held() const {
    std::lock_guard lock(mutex_);
    return held_;
}

void HttpDouble::release() {
    {
        std::lock_guard lock(mutex_);
        // The flag stays set, so answers scripted to be held later on go out without waiting.
        released_ = true;
    }
    changed_.notify_all();
}

}  // namespace cf::test
