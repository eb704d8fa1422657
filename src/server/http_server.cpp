// The Beast session loop: read a request, answer it, again while kept alive.
#include "server/http_server.h"

#include <utility>  // before Asio, which uses std::exchange

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <list>
#include <ostream>
#include <thread>
#include <vector>

#include "board/protocol.h"

namespace cf::server {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;
using tcp = net::ip::tcp;

namespace {

// A request target as one log field: printable ASCII, no spaces, at most 200 characters.
std::string loggable(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // The cut counts input bytes, not output: 200 bytes that all need escaping give 600
    // characters, then "..." marks the cut.
    for (unsigned char c : text.substr(0, 200)) {
        // '%' is escaped as well, so a literal "%20" in the input can't be confused with a space
        // that was turned into "%20".
        if (c > 32 && c < 127 && c != '%') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    if (text.size() > 200) out += "...";
    // An empty value becomes "-", which keeps the number of fields in a log line constant.
    return out.empty() ? "-" : out;
}

// The code serves twice: in the JSON body for the client and as the note that ends the access-log
// line.
HttpResponse errorResponse(int status, const std::string& code, const std::string& message) {
    HttpResponse r;
    r.status = status;
    r.body = board::errorBody({status, code, message});
    r.note = code;
    return r;
}

}  // namespace

class Session;

// Sessions hold this strongly while it holds them weakly, so the list keeps no finished connection
// alive. The acceptor is declared after io because it is built on it, and is destroyed before it.
struct HttpServer::State : std::enable_shared_from_this<HttpServer::State> {
    explicit State(std::ostream& log) : accessLog(log) {}
    net::io_context io;
    tcp::acceptor acceptor{io};
    HttpLimits limits;
    HttpHandler handler;
    std::ostream& accessLog;
    std::mutex logMutex;
    std::atomic<bool> stopping{false};
    std::mutex sessionsMutex;
    std::list<std::weak_ptr<Session>> sessions;

    void log(const std::string& line) {
        std::lock_guard lock(logMutex);
        accessLog << line << std::endl;
    }
    void accept();
    void startSession(tcp::socket socket);
};

class Session : public std::enable_shared_from_this<Session> {
public:
    Session(tcp::socket socket, std::shared_ptr<HttpServer::State> state)
        : stream_(std::move(socket)), state_(std::move(state)) {
        // The peer may be gone already; the error-code overload then yields "-" where the other
        // one would throw.
        beast::error_code ec;
        const auto endpoint = stream_.socket().remote_endpoint(ec);
        address_ = ec ? "-" : endpoint.address().to_string();
    }

    // Separate from the constructor because shared_from_this() needs a shared_ptr that already
    // owns the session. The dispatch puts the first read on the connection's strand.
    void start() {
        net::dispatch(stream_.get_executor(), [self = shared_from_this()] { self->read(); });
    }

    // On stop: a connection waiting for its next request closes now; one that has
    // a request coming in (bytes of it read or waiting in the socket) or in hand
    // finishes it.
    void closeIfIdle() {
        // Posted to the strand, where the session's own handlers run, so idle_ is not read while
        // one of them changes it. If this runs before the first read(), idle_ is still false and
        // nothing happens; read() then sees `stopping` itself.
        net::post(stream_.get_executor(), [self = shared_from_this()] {
            beast::error_code ec;
            // While it waits for a request nothing reads the socket, so bytes that
            // have arrived are still counted there.
            if (self->idle_ && self->stream_.socket().available(ec) == 0) self->close();
        });
    }

private:
    // Starts one turn of the loop: read, readRequest, onRead, respond, and back here if the
    // connection is kept. The parser is built anew because a Beast parser takes a single message.
    void read() {
        parser_.emplace();
        parser_->body_limit(state_->limits.maxBodyBytes);
        parser_->header_limit(static_cast<std::uint32_t>(state_->limits.maxHeaderBytes));
        // An earlier read may have taken bytes of a pipelined request out of the socket. Waiting
        // for the socket to become readable could then last until the idle timeout with a whole
        // request in hand.
        if (buffer_.size() > 0) return readRequest();  // the next request is here already
        if (state_->stopping) {
            // Stopping: a request that has begun to arrive is still read and answered.
            beast::error_code ec;
            if (stream_.socket().available(ec) == 0) return close();
            return readRequest();
        }
        // Waits for the first byte of the next request: until then the connection is
        // idle, and a stop closes it.
        idle_ = true;
        // A timer of its own, because the wait below is on the raw socket and the stream's
        // expires_after covers only the stream's own operations.
        idleTimer_.expires_after(state_->limits.readTimeout);
        idleTimer_.async_wait([self = shared_from_this()](beast::error_code ec) {
            // Cancelling can't recall a handler that is already queued without an error, so idle_
            // is checked too: a request that has just begun must not lose its connection.
            if (!ec && self->idle_) self->close();
        });
        stream_.socket().async_wait(tcp::socket::wait_read, [self = shared_from_this()](beast::error_code ec) {
            self->idle_ = false;
            self->idleTimer_.cancel();
            if (ec) return self->close();
            self->readRequest();
        });
    }

    void readRequest() {
        // Set once for the whole read, not renewed for each piece that arrives, so a client
        // sending a byte at a time still has to finish within readTimeout.
        stream_.expires_after(state_->limits.readTimeout);
        http::async_read(stream_, buffer_, *parser_,
                         [self = shared_from_this()](beast::error_code ec, std::size_t) { self->onRead(ec); });
    }

    void onRead(beast::error_code ec) {
        // The clock starts once the read has ended, so the logged time covers the handler and
        // building the response, not the client's upload.
        started_ = std::chrono::steady_clock::now();
        // The peer has gone or the socket was closed here: nobody is left to answer, and no log
        // line is written.
        if (ec == http::error::end_of_stream || ec == net::error::operation_aborted || ec == net::error::eof ||
            ec == net::error::connection_reset || ec == net::error::bad_descriptor)
            return close();
        if (ec == beast::error::timeout) {
            // The 408 appears only in the log; the connection closes without a response. A
            // connection that sent nothing of a request is not logged.
            if (parser_->got_some()) logLine("-", "-", 408, 0, "read-timeout");
            return close();
        }
        if (ec) {
            // A request the parser refuses is answered once and the connection closed:
            // what follows it on the wire cannot be framed.
            HttpResponse r =
                ec == http::error::body_limit
                    ? errorResponse(413, "too-large",
                                    "the body is larger than " + std::to_string(state_->limits.maxBodyBytes) + " bytes")
                : ec == http::error::header_limit
                    ? errorResponse(431, "too-large", "the headers are too large")
                    : errorResponse(400, "bad-request", "not an HTTP/1.1 request: " + ec.message());
            // Holds whatever was parsed before the error. The method or target may be empty, which
            // the log shows as "-".
            const auto& header = parser_->get();
            return respond(std::string(header.method_string()), std::string(header.target()), std::move(r), false,
                           header.version());
        }
        http::request<http::string_body> request = parser_->release();
        HttpRequest in;
        in.method = std::string(request.method_string());
        in.target = std::string(request.target());
        in.body = std::move(request.body());
        in.address = address_;
        for (const auto& field : request) {
            std::string name(field.name_string());
            for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            // Lower-case names are what HttpRequest::header() looks up. When a header is repeated,
            // its last value replaces the earlier ones.
            in.headers[name] = std::string(field.value());
        }
        HttpResponse out;
        try {
            // Runs on this I/O thread and inside the connection's strand: a handler that blocks
            // holds up this connection and one thread of the pool.
            out = state_->handler(in);
        } catch (const std::exception& e) {
            out = errorResponse(500, "internal", "the request could not be handled");
            // The exception's text goes to the log only; the client gets the general message.
            out.note = std::string("internal: ") + e.what();
        }
        // `stopping` is read after the handler, so a stop that came while it ran already makes
        // this the connection's last response.
        respond(in.method, in.target, std::move(out), request.keep_alive() && !state_->stopping, request.version());
    }

    void respond(const std::string& method, const std::string& target, HttpResponse out, bool keepAlive,
                 unsigned version) {
        // The response is a member because async_write keeps only a reference to it until its
        // completion handler runs. The next request is read after that, so it is not overwritten
        // while being sent.
        response_ = {};
        // A request refused before its version was parsed may carry some other number here;
        // anything but 10 is answered as HTTP/1.1.
        response_.version(version == 10 ? 10 : 11);
        response_.result(static_cast<http::status>(out.status));
        response_.set(http::field::server, "colourflight-board");
        response_.set(http::field::content_type, out.contentType);
        // set() replaces, so a handler's header overrides the two defaults above, and the later of
        // two equal names wins.
        for (const auto& [name, value] : out.headers) response_.set(name, value);
        // Comes after version(), since the Connection header it writes depends on it: 1.1 keeps
        // alive by default, 1.0 does not.
        response_.keep_alive(keepAlive);
        if (method == "HEAD" && out.status != 304) {
            // The headers of the GET, its length included, and no body.
            response_.content_length(out.body.size());
        } else {
            response_.body() = std::move(out.body);
            response_.prepare_payload();
        }
        // Logged before the write, so a line says what was answered, not that it arrived. A HEAD
        // logs 0 bytes, as its body stays empty.
        logLine(method, target, out.status, response_.body().size(), out.note);
        stream_.expires_after(state_->limits.writeTimeout);
        http::async_write(stream_, response_,
                          [self = shared_from_this(), keepAlive](beast::error_code ec, std::size_t) {
                              if (ec || !keepAlive) return self->close();
                              self->read();
                          });
    }

    void logLine(const std::string& method, const std::string& target, int status, std::size_t bytes,
                 const std::string& note) {
        const auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started_).count();
        char elapsed[32];
        std::snprintf(elapsed, sizeof elapsed, "%.2fms", ms);
        state_->log(address_ + " " + loggable(method) + " " + loggable(target) + " " + std::to_string(status) + " " +
                    std::to_string(bytes) + " " + elapsed + (note.empty() ? "" : " " + loggable(note)));
    }

    // May run twice, for example from the idle timer and then from the wait it aborts: errors land
    // in ec and are ignored. Closing ends pending operations, whose handlers then release their
    // hold on the session.
    void close() {
        beast::error_code ec;
        stream_.socket().shutdown(tcp::socket::shutdown_send, ec);
        stream_.socket().close(ec);
    }

    beast::tcp_stream stream_;
    std::shared_ptr<HttpServer::State> state_;
    // Kept across requests: bytes read past the end of one request are the start of the next.
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    http::response<http::string_body> response_;
    std::string address_;
    // Built from stream_'s executor, so it must be declared after stream_; its handler thereby
    // shares the connection's strand.
    net::steady_timer idleTimer_{stream_.get_executor()};
    bool idle_ = false;  // waiting for the first byte of a request
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
};

void HttpServer::State::startSession(tcp::socket socket) {
    auto session = std::make_shared<Session>(std::move(socket), shared_from_this());
    {
        std::lock_guard lock(sessionsMutex);
        // Ended sessions are swept out at each new connection, which keeps the list from growing
        // with every connection ever served.
        sessions.remove_if([](const std::weak_ptr<Session>& s) { return s.expired(); });
        sessions.push_back(session);
    }
    // Called after the lock is released, as dispatch may run the first read right here. A session
    // listed too late for stop()'s walk finds `stopping` set in read().
    session->start();
}

void HttpServer::State::accept() {
    // Each socket gets a strand of its own, so one connection's handlers never overlap while
    // different connections run on several threads.
    acceptor.async_accept(net::make_strand(io), [this](beast::error_code ec, tcp::socket socket) {
        if (ec) {
            if (!acceptor.is_open()) return;  // stopped
        } else {
            startSession(std::move(socket));
        }
        if (!stopping) accept();
    });
}

HttpServer::HttpServer(const std::string& host, int port, HttpLimits limits, HttpHandler handler,
                       std::ostream& accessLog)
    : state_(std::make_shared<State>(accessLog)) {
    state_->limits = limits;
    state_->handler = std::move(handler);
    beast::error_code ec;
    // Parses a numeric address and looks up no names: "localhost" is refused.
    const net::ip::address address = net::ip::make_address(host, ec);
    if (ec) throw std::runtime_error("listen: " + host + " is not an IP address");
    const tcp::endpoint endpoint(address, static_cast<unsigned short>(port));
    state_->acceptor.open(endpoint.protocol(), ec);
    // Must precede bind; it lets a restarted server take its port while old connections linger in
    // TIME_WAIT. From here the first failure skips the remaining steps and is the one reported.
    if (!ec) state_->acceptor.set_option(net::socket_base::reuse_address(true), ec);
    if (!ec) state_->acceptor.bind(endpoint, ec);
    if (!ec) state_->acceptor.listen(net::socket_base::max_listen_connections, ec);
    if (ec) throw std::runtime_error("listen: " + host + ":" + std::to_string(port) + ": " + ec.message());
}

HttpServer::~HttpServer() = default;

// Asks the socket, so it gives the real port when 0 was requested. It throws once stop() has
// closed the acceptor.
int HttpServer::port() const { return state_->acceptor.local_endpoint().port(); }

void HttpServer::run(int threads) {
    // Queued before any thread runs the context: io.run() returns at once when it has no work.
    state_->accept();
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread serves too: 4 makes three extra threads, and 0 or 1
    // leaves just the caller.
    for (int i = 1; i < threads; ++i) pool.emplace_back([this] { state_->io.run(); });
    state_->io.run();
    for (std::thread& t : pool) t.join();
}

void HttpServer::stop() {
    net::post(state_->io, [state = state_] {
        // exchange returns the previous value, so a second stop() does nothing.
        if (state->stopping.exchange(true)) return;
        beast::error_code ec;
        // Connections the kernel has accepted but this server has not yet taken get
        // their sessions too, so a request already sent on one is answered.
        state->acceptor.non_blocking(true, ec);
        // With the acceptor non-blocking, an empty queue sets ec and ends the loop. The cap of
        // 1024 ends it even if new connections keep arriving.
        for (int taken = 0; !ec && taken < 1024; ++taken) {
            tcp::socket socket(net::make_strand(state->io));
            state->acceptor.accept(socket, ec);
            if (!ec) state->startSession(std::move(socket));
        }
        // Aborts the pending async_accept; its handler finds the acceptor closed and does not
        // accept again.
        state->acceptor.close(ec);
        // Locked only now: startSession() in the loop above takes the same mutex, which is not
        // recursive.
        std::lock_guard lock(state->sessionsMutex);
        for (const std::weak_ptr<Session>& weak : state->sessions)
            if (const std::shared_ptr<Session> session = weak.lock()) session->closeIfIdle();
    });
}

}  // namespace cf::server
