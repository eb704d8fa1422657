#pragma once
// Report ids and nonces: 32 lowercase hex characters (128 random bits). A report
// keeps its id through every resend, so the board counts it once.
#include <string>
#include <string_view>

namespace cf::board {

bool isHex32(std::string_view text);
inline bool isReportId(std::string_view text) { return isHex32(text); }
inline bool isNonce(std::string_view text) { return isHex32(text); }
// 32 lowercase hex characters from the system's random source.
std::string randomHex32();

}  // namespace cf::board
