#pragma once
// Redis Cluster's slot of a key: CRC16 (XMODEM) of the key, or of its hash tag
// (the text between the first '{' and the next '}', when not empty), modulo 16384.
#include <cstdint>
#include <string_view>

namespace cf::server {

inline constexpr int kClusterSlots = 16384;

std::uint16_t crc16(std::string_view bytes);
int keySlot(std::string_view key);

}  // namespace cf::server
