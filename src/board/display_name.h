#pragma once
// The display names a player may take, the same on the game's settings screen and
// on the board server: 3 to 20 characters from A-Z a-z 0-9, space, '-', '_', '.';
// no space at either end and no two in a row. Anything else (control characters,
// right-to-left marks, any byte past ASCII) is refused, so a name always prints
// as it reads.
#include <string>
#include <string_view>

namespace cf::board {

inline constexpr std::size_t kMinNameLength = 3;
inline constexpr std::size_t kMaxNameLength = 20;

// "" when `name` may be used, else one line saying what is wrong with it.
std::string nameProblem(std::string_view name);
inline bool validName(std::string_view name) { return nameProblem(name).empty(); }

// "Pilot-" and the first four hex digits, upper case, of SHA-256 of the 32-byte public key.
std::string defaultName(std::string_view publicKey);

}  // namespace cf::board
