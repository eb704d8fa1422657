#pragma once
// Base64 without padding in the URL alphabet (player ids, signatures), and a
// reader that takes either alphabet with or without padding (a report's replay).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cf::board {

std::string base64url(const std::uint8_t* bytes, std::size_t size);
inline std::string base64url(std::string_view bytes) {
    return base64url(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}
// Strict: URL alphabet, no padding, no other characters; nullopt otherwise.
std::optional<std::string> decodeBase64url(std::string_view text);
// Lenient about the alphabet ('+' '/' or '-' '_') and the trailing '='; nothing else.
std::optional<std::string> decodeBase64(std::string_view text);

}  // namespace cf::board
