// Beast's synchronous client.
#include "server/support/board_client.h"

#include <utility>  // before Asio, which uses std::exchange

#include <zlib.h>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <ctime>

#include "board/base64url.h"
#include "board/report_id.h"

namespace cf::test {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;
using tcp = net::ip::tcp;

struct BoardClient::Connection {
    net::io_context io;
    beast::tcp_stream stream{io};
    beast::flat_buffer buffer;
    bool open = false;
};

BoardClient::BoardClient(int port) : port_(port), connection_(std::make_unique<Connection>()) {}
// Defined here because deleting through the unique_ptr needs the complete Connection, which the
// header only declares.
BoardClient::~BoardClient() = default;

std::int64_t unixNow() { return static_cast<std::int64_t>(std::time(nullptr)); }

Answer BoardClient::send(const std::string& method, const std::string& target, const std::string& body,
                         const std::map<std::string, std::string>& headers) {
    // A kept-alive connection the server closed meanwhile is opened again, once.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // The headers come ready-made from the caller, so a second attempt repeats the first one
        // exactly, including any signed time and nonce.
        Connection& c = *connection_;
        beast::error_code ec;
        if (!c.open) {
            c.stream.expires_after(std::chrono::seconds(30));
            c.stream.connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port_)), ec);
            // A refused connect returns at once. Only a failed write or read leads to the second
            // attempt.
            if (ec) return {};
            // Bytes left over from an earlier connection would otherwise be parsed as the start of
            // the next answer.
            c.buffer.clear();
            c.open = true;
        }
        http::request<http::string_body> request{http::string_to_verb(method), target, 11};
        // A method Beast has no verb for maps to unknown, and its text is then sent as given.
        if (request.method() == http::verb::unknown) request.method_string(method);
        request.set(http::field::host, "127.0.0.1");
        if (!body.empty()) request.set(http::field::content_type, "application/json");
        // Set after the defaults, and set() replaces, so a caller can override Host or
        // Content-Type.
        for (const auto& [name, value] : headers) request.set(name, value);
        request.body() = body;
        // Derives Content-Length from the body, so it has to follow the body's assignment.
        request.prepare_payload();
        c.stream.expires_after(std::chrono::seconds(60));
        http::write(c.stream, request, ec);
        // The answer to a HEAD has the GET's length and no body.
        http::response_parser<http::string_body> parser;
        // The parser has a default size limit for bodies and would fail on a larger answer.
        parser.body_limit(boost::none);
        // Without this the read would wait for as many body bytes as Content-Length announces.
        if (request.method() == http::verb::head) parser.skip(true);
        if (!ec) http::read(c.stream, c.buffer, parser, ec);
        const http::response<http::string_body>& response = parser.get();
        if (ec) {
            beast::error_code ignored;
            c.stream.socket().close(ignored);
            c.open = false;
            continue;
        }
        Answer answer;
        answer.status = static_cast<int>(response.result_int());
        answer.body = response.body();
        for (const auto& field : response) {
            std::string name(field.name_string());
            for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            // A header that occurs more than once keeps its last value.
            answer.headers[name] = std::string(field.value());
        }
        // The server will not reuse this connection, so the next call must open a new one.
        if (!response.keep_alive()) {
            beast::error_code ignored;
            c.stream.socket().close(ignored);
            c.open = false;
        }
        return answer;
    }
    // Reached when the write or read failed on both attempts.
    return {};
}

Answer BoardClient::request(const std::string& method, const std::string& target, const std::string& body) {
    return send(method, target, body, {});
}

Answer BoardClient::request(const std::string& method, const std::string& target,
                            const std::map<std::string, std::string>& headers) {
    return send(method, target, "", headers);
}

Answer BoardClient::signedRequest(const board::KeyPair& keys, const std::string& method, const std::string& target,
                                  const std::string& body, std::optional<std::int64_t> time,
                                  std::optional<std::string> nonce) {
    // The signature is made over the same method, target and body that are sent below, so a change
    // to one of them must be made in both calls.
    const board::SignedHeaders signature =
        board::signRequest(keys, method, target, body, time.value_or(unixNow()), nonce.value_or(board::randomHex32()));
    return send(method, target, body,
                {{"X-CF-Key", signature.key},
                 {"X-CF-Time", signature.time},
                 {"X-CF-Nonce", signature.nonce},
                 {"X-CF-Signature", signature.signature}});
}

Answer BoardClient::raw(const std::string& bytes) {
    Connection c;
    beast::error_code ec;
    c.stream.expires_after(std::chrono::seconds(30));
    c.stream.connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port_)), ec);
    if (ec) return {};
    net::write(c.stream, net::buffer(bytes), ec);
    http::response<http::string_body> response;
    if (!ec) http::read(c.stream, c.buffer, response, ec);
    if (ec) return {};
    // The headers stay empty here; only status and body are filled in.
    return {static_cast<int>(response.result_int()), response.body(), {}};
}

int BoardClient::rawInParts(const std::string& first, const std::string& rest, const std::function<void()>& between) {
    Connection c;
    beast::error_code ec;
    c.stream.expires_after(std::chrono::seconds(60));
    c.stream.connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port_)), ec);
    if (ec) return 0;
    net::write(c.stream, net::buffer(first), ec);
    // Runs even when writing `first` failed, but not when the connect failed.
    between();
    if (!ec) net::write(c.stream, net::buffer(rest), ec);
    http::response<http::string_body> response;
    if (!ec) http::read(c.stream, c.buffer, response, ec);
    return ec ? 0 : static_cast<int>(response.result_int());
}

std::string zlibOf(const std::string& bytes) {
    // compressBound gives the largest size the output can need. compress2 then overwrites `size`
    // with the length really written, and the resize cuts off the unused tail.
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
              static_cast<uLong>(bytes.size()), 9);
    out.resize(size);
    return out;
}

std::string compressForReport(const std::string& replayFile) { return board::base64url(zlibOf(replayFile)); }

}  // namespace cf::test
