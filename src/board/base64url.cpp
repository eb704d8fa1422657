// Base64 both ways, table-driven.
#include "board/base64url.h"

#include <array>

namespace cf::board {

namespace {

constexpr char kUrlAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// -1: not in the alphabet. `standard` also takes '+' and '/'.
int digitOf(char c, bool standard) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '-') return 62;
    if (c == '_') return 63;
    if (standard && c == '+') return 62;
    if (standard && c == '/') return 63;
    return -1;
}

// Each digit shifts six bits into acc, and a byte leaves as soon as eight are waiting, so at most
// six bits carry over; older ones drop off the top of the unsigned acc. "TWE" is 19, 22, 4 and
// gives "Ma" with two zero bits left. "TWF" leaves 01 and is refused.
std::optional<std::string> decode(std::string_view text, bool standard) {
    if (text.size() % 4 == 1) return std::nullopt;  // no whole byte ends there
    std::string out;
    out.reserve(text.size() * 3 / 4);
    std::uint32_t acc = 0;
    int bits = 0;
    for (char c : text) {
        const int d = digitOf(c, standard);
        if (d < 0) return std::nullopt;
        acc = (acc << 6) | static_cast<std::uint32_t>(d);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((acc >> bits) & 0xffu));
        }
    }
    // The unused low bits of the last digit must be zero, so each text has one form.
    if (bits > 0 && (acc & ((1u << bits) - 1)) != 0) return std::nullopt;
    return out;
}

}  // namespace

// Three bytes become four digits. The reserve is exact for a tail too: one byte gives (4 + 2) / 3
// = 2 digits, two give 3.
std::string base64url(const std::uint8_t* bytes, std::size_t size) {
    std::string out;
    out.reserve((size * 4 + 2) / 3);
    std::size_t i = 0;
    for (; i + 3 <= size; i += 3) {
        const std::uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        out.push_back(kUrlAlphabet[(v >> 18) & 63]);
        out.push_back(kUrlAlphabet[(v >> 12) & 63]);
        out.push_back(kUrlAlphabet[(v >> 6) & 63]);
        out.push_back(kUrlAlphabet[v & 63]);
    }
    // A tail is filled up with zero bits and gets no '='; decode insists on those zeros when it
    // reads the text back.
    if (size - i == 1) {
        const std::uint32_t v = bytes[i] << 16;
        out.push_back(kUrlAlphabet[(v >> 18) & 63]);
        out.push_back(kUrlAlphabet[(v >> 12) & 63]);
    } else if (size - i == 2) {
        const std::uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8);
        out.push_back(kUrlAlphabet[(v >> 18) & 63]);
        out.push_back(kUrlAlphabet[(v >> 12) & 63]);
        out.push_back(kUrlAlphabet[(v >> 6) & 63]);
    }
    return out;
}

std::optional<std::string> decodeBase64url(std::string_view text) { return decode(text, false); }

std::optional<std::string> decodeBase64(std::string_view text) {
    std::size_t end = text.size();
    // At most two '=' come off; a third stays in the text and digitOf refuses it. "TWE=" is cut to
    // "TWE", while "TQ=" fails the next test because its length is 3.
    for (int pad = 0; pad < 2 && end > 0 && text[end - 1] == '='; ++pad) --end;
    if (end != text.size() && text.size() % 4 != 0) return std::nullopt;  // padding only on whole groups
    return decode(text.substr(0, end), true);
}

}  // namespace cf::board
