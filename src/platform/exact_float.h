// Floats and doubles as text that reads back as the very same value.
//
// hexText / readHexText: hexadecimal floating point ("1.8p+1" for 3, no "0x"), the
// spelling of std::to_chars / std::from_chars with std::chars_format::hex. Replays
// keep their numbers this way, so a replay recorded by one build plays the same in
// another. shortestText: the shortest decimal that reads back as the same float.
//
// Where the standard library converts floats itself it does the work; where it does
// not (Emscripten's libc++ 13) the portable forms below do, and a test checks that
// they spell and read exactly as the standard library does.
#pragma once

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>

#if defined(__cpp_lib_to_chars) || (defined(__GLIBCXX__) && _GLIBCXX_RELEASE >= 11)
#define CF_HAVE_FLOAT_CHARCONV 1
#else
#define CF_HAVE_FLOAT_CHARCONV 0
#endif

namespace cf::exact_float {

// The portable forms, always built so that the native tests compare them with the
// standard library's.
namespace portable {

template <typename Float>
std::string hexText(Float value) {
    static_assert(std::is_same_v<Float, float> || std::is_same_v<Float, double>);
    using Bits = std::conditional_t<std::is_same_v<Float, float>, std::uint32_t, std::uint64_t>;
    constexpr int kMantissaBits = std::is_same_v<Float, float> ? 23 : 52;
    constexpr int kExponentBits = std::is_same_v<Float, float> ? 8 : 11;
    constexpr int kBias = (1 << (kExponentBits - 1)) - 1;
    // The fraction is shifted to a whole number of hex digits (24 bits for a float).
    constexpr int kFractionDigits = (kMantissaBits + 3) / 4;
    constexpr int kShift = kFractionDigits * 4 - kMantissaBits;

    Bits bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    const bool negative = (bits >> (kMantissaBits + kExponentBits)) != 0;
    const int biased = static_cast<int>((bits >> kMantissaBits) & ((Bits(1) << kExponentBits) - 1));
    Bits fraction = bits & ((Bits(1) << kMantissaBits) - 1);

    std::string text = negative ? "-" : "";
    if (biased == (1 << kExponentBits) - 1) return text + (fraction ? "nan" : "inf");
    if (biased == 0 && fraction == 0) return text + "0p+0";

    const int exponent = biased == 0 ? 1 - kBias : biased - kBias;
    text += biased == 0 ? '0' : '1';
    fraction <<= kShift;
    std::string digits;
    for (int i = kFractionDigits - 1; i >= 0; --i) digits += "0123456789abcdef"[(fraction >> (i * 4)) & 0xf];
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    if (!digits.empty()) text += '.' + digits;
    text += exponent < 0 ? "p-" : "p+";
    text += std::to_string(exponent < 0 ? -exponent : exponent);
    return text;
}

// The whole text must be one hex float as hexText writes it ("-" allowed, no "0x",
// no "+", no spaces; "inf", "infinity", "nan" in any case). False otherwise, or when
// the value does not fit the type.
// `spelled` read whole by the C library (strtof/strtod, which round to nearest as
// from_chars does); false when something is left over or the value is out of range.
template <typename Float>
bool readWholeWithCLibrary(const std::string& spelled, Float& value) {
    errno = 0;
    char* stop = nullptr;
    const Float read = std::is_same_v<Float, float> ? static_cast<Float>(std::strtof(spelled.c_str(), &stop))
                                                    : static_cast<Float>(std::strtod(spelled.c_str(), &stop));
    if (stop != spelled.c_str() + spelled.size()) return false;
    if (errno == ERANGE && (std::isinf(read) || read == 0)) return false;
    value = read;
    return true;
}

template <typename Float>
bool readHexText(std::string_view text, Float& value) {
    static_assert(std::is_same_v<Float, float> || std::is_same_v<Float, double>);
    std::string_view rest = text;
    const bool negative = !rest.empty() && rest.front() == '-';
    if (negative) rest.remove_prefix(1);
    auto lower = [](std::string_view s) {
        std::string out(s);
        for (char& c : out) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        return out;
    };
    const std::string word = lower(rest);
    if (word == "inf" || word == "infinity" || word == "nan") {
        const Float special =
            word == "nan" ? std::numeric_limits<Float>::quiet_NaN() : std::numeric_limits<Float>::infinity();
        value = negative ? -special : special;
        return true;
    }
    auto isHex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); };
    std::size_t at = 0, digits = 0;
    while (at < rest.size() && isHex(rest[at])) ++at, ++digits;
    if (at < rest.size() && rest[at] == '.') {
        ++at;
        while (at < rest.size() && isHex(rest[at])) ++at, ++digits;
    }
    if (digits == 0) return false;
    if (at < rest.size() && (rest[at] == 'p' || rest[at] == 'P')) {
        std::size_t sign = at + 1;
        if (sign < rest.size() && (rest[sign] == '+' || rest[sign] == '-')) ++sign;
        std::size_t end = sign;
        while (end < rest.size() && rest[end] >= '0' && rest[end] <= '9') ++end;
        if (end == sign) return false;
        at = end;
    }
    if (at != rest.size()) return false;
    // The C library reads hex floats exactly, rounding to nearest like from_chars.
    const std::string spelled = std::string(negative ? "-0x" : "0x") + std::string(rest);
    return readWholeWithCLibrary(spelled, value);
}

// The whole text must be one decimal number as from_chars reads it ("-" allowed, no
// "+", no spaces, no hex).
template <typename Float>
bool readDecimalText(std::string_view text, Float& value) {
    static_assert(std::is_same_v<Float, float> || std::is_same_v<Float, double>);
    const std::string_view body = !text.empty() && text.front() == '-' ? text.substr(1) : text;
    if (body.empty() || !((body.front() >= '0' && body.front() <= '9') || body.front() == '.' || body.front() == 'i' ||
                          body.front() == 'I' || body.front() == 'n' || body.front() == 'N'))
        return false;
    if (body.size() > 1 && body[0] == '0' && (body[1] == 'x' || body[1] == 'X')) return false;
    const std::string spelled(text);
    return readWholeWithCLibrary(spelled, value);
}

// The shortest "%g" spelling that reads back as the same float.
inline std::string shortestText(float value) {
    char text[32];
    for (int precision = 1; precision <= 9; ++precision) {
        std::snprintf(text, sizeof text, "%.*g", precision, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) break;
    }
    return text;
}

}  // namespace portable

template <typename Float>
std::string hexText(Float value) {
#if CF_HAVE_FLOAT_CHARCONV
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::hex);
    return std::string(text, result.ptr);
#else
    return portable::hexText(value);
#endif
}

template <typename Float>
bool readHexText(std::string_view text, Float& value) {
#if CF_HAVE_FLOAT_CHARCONV
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value, std::chars_format::hex);
    return !text.empty() && result.ec == std::errc() && result.ptr == end;
#else
    return portable::readHexText(text, value);
#endif
}

template <typename Float>
bool readDecimalText(std::string_view text, Float& value) {
#if CF_HAVE_FLOAT_CHARCONV
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return !text.empty() && result.ec == std::errc() && result.ptr == end;
#else
    return portable::readDecimalText(text, value);
#endif
}

inline std::string shortestText(float value) {
#if CF_HAVE_FLOAT_CHARCONV
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    return std::string(text, written.ptr);
#else
    return portable::shortestText(value);
#endif
}

}  // namespace cf::exact_float
