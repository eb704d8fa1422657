// Random ids for reports and nonces.
#include "board/report_id.h"

#ifdef __EMSCRIPTEN__
#include <unistd.h>  // getentropy: the browser's crypto.getRandomValues
#else
#include <sodium.h>
#endif

#include <stdexcept>

namespace cf::board {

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
    if (sodium_init() < 0) throw std::runtime_error("libsodium could not start");
    randombytes_buf(bytes, sizeof bytes);
#endif
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char b : bytes) {
        hex.push_back(kHex[b >> 4]);
        hex.push_back(kHex[b & 15]);
    }
    return hex;
}

}  // namespace cf::board
