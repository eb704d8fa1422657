// CRC16-CCITT (XMODEM: polynomial 0x1021, start 0), bit by bit: keys are short.
#include "server/key_slot.h"

namespace cf::server {

std::uint16_t crc16(std::string_view bytes) {
    std::uint16_t crc = 0;
    for (unsigned char byte : bytes) {
        // The byte enters at the top, so the eight shifts below bring each of its bits to the
        // tested 0x8000.
        crc ^= static_cast<std::uint16_t>(byte << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc =
                (crc & 0x8000) ? static_cast<std::uint16_t>((crc << 1) ^ 0x1021) : static_cast<std::uint16_t>(crc << 1);
    }
    return crc;
}

int keySlot(std::string_view key) {
    const std::size_t open = key.find('{');
    if (open != std::string_view::npos) {
        const std::size_t close = key.find('}', open + 1);
        // "{ab}c" and "{ab}d" both hash "ab" and share a slot; "{}x" has an empty tag and is
        // hashed whole.
        if (close != std::string_view::npos && close > open + 1) key = key.substr(open + 1, close - open - 1);
    }
    return crc16(key) % kClusterSlots;
}

}  // namespace cf::server
