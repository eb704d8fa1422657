// Shared pieces of the board tests.
#include "board/board_fixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "board/base64url.h"

namespace cf::test {

// Port 0 in the zeroed address lets the system choose a free port. The socket is bound but never
// listens, so a connection to that port is refused at once.
std::string deadBoardUrl() {
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    // The size goes in as the buffer's room; the call writes the chosen port over the 0 in the
    // address.
    socklen_t size = sizeof address;
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size);
    ::close(probe);
    return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
}

std::string inflatedReplay(const std::string& reportBody) {
    const auto body = nlohmann::json::parse(reportBody, nullptr, false);
    // Parsing runs with exceptions off, so malformed text gives a discarded value, which is no
    // object and ends here too.
    if (!body.is_object() || !body.contains("replay")) return {};
    const auto packed = board::decodeBase64(body["replay"].get<std::string>());
    if (!packed) return {};
    // zlib needs the whole output buffer beforehand, so 64 MiB is the ceiling; a longer text fails
    // and gives an empty string.
    std::string text(64u << 20, '\0');
    uLongf size = text.size();
    if (uncompress(reinterpret_cast<Bytef*>(text.data()), &size, reinterpret_cast<const Bytef*>(packed->data()),
                   packed->size()) != Z_OK)
        return {};
    // By now size holds the bytes actually written, so the zero padding is cut off.
    text.resize(size);
    return text;
}

}  // namespace cf::test
