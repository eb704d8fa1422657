// Random ids for reports and nonces.
#include "board/report_id.h"

#ifdef __EMSCRIPTEN__
#include <unistd.h>  // getentropy: the browser's crypto.getRandomValues
#else
#include <sodium.h>
#endif

#include <stdexcept>

#include "board/hex.h"

namespace cf::board {

// Uppercase is refused, so an id has a single spelling and can be compared as text.
bool isHex32(std::string_view text) {
    if (text.size() != 32) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::string randomHex32() {
    unsigned char bytes[16];
#ifdef __EMSCRIPTEN__
    if (getentropy(bytes, sizeof bytes) != 0) throw std::runtime_error("the browser gives no random bytes");
#else
    // sodium_init returns 1 when the library is already running, so calling it for each id is fine
    // and only a negative result is a failure.
    if (sodium_init() < 0) throw std::runtime_error("libsodium could not start");
    randombytes_buf(bytes, sizeof bytes);
#endif
    // The size is passed along because a random byte may be zero.
    return lowerHex(std::string_view(reinterpret_cast<const char*>(bytes), sizeof bytes));
}

}  // namespace cf::board
