/*
 * Turns bytes into lowercase hex text and back, and the two functions undo each other; the reader
 * refuses uppercase digits, so a byte string has just one accepted spelling.
 */
#include "board/hex.h"

namespace cf::board {

std::string lowerHex(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(2 * bytes.size());
    // The unsigned type matters: a negative char would index before kHex.
    for (unsigned char b : bytes) {
        hex.push_back(kHex[b >> 4]);
        hex.push_back(kHex[b & 15]);
    }
    return hex;
}

std::optional<std::string> bytesOfLowerHex(std::string_view hex) {
    if (hex.size() % 2) return std::nullopt;
    std::string bytes;
    // Two digits make a byte, "4f" being 4 * 16 + 15 = 79; empty text gives empty bytes.
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        int value = 0;
        for (char c : hex.substr(i, 2)) {
            value <<= 4;
            if (c >= '0' && c <= '9')
                value |= c - '0';
            else if (c >= 'a' && c <= 'f')
                value |= c - 'a' + 10;
            else
                return std::nullopt;
        }
        bytes.push_back(static_cast<char>(value));
    }
    return bytes;
}

}  // namespace cf::board
