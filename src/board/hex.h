#pragma once
// Bytes as lowercase hex and back, as the board writes digests, ids and the key file.
#include <optional>
#include <string>
#include <string_view>

namespace cf::board {

// Two lowercase hex characters per byte, high nibble first.
std::string lowerHex(std::string_view bytes);
// The bytes of lowercase hex text; nullopt for an odd length or any other character.
std::optional<std::string> bytesOfLowerHex(std::string_view hex);

}  // namespace cf::board
