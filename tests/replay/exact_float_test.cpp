// The portable float text (the web build's, where the standard library has no
// float to_chars/from_chars) spells and reads exactly as the standard library does
// here, so replays move between the builds bit for bit.
#include "platform/exact_float.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace cf {
namespace {

namespace portable = exact_float::portable;

// Gives the reference spelling that the portable writer is held to. Without a precision, to_chars
// writes the shortest exact hexadecimal form and no 0x prefix, so 3 becomes "1.8p+1".
template <typename Float>
std::string standardHex(Float value) {
    // Room to spare: the longest double takes 22 characters, as in "-1.fffffffffffffp-1022".
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::hex);
    // to_chars writes no terminating zero, so the end has to come from result.ptr.
    return std::string(text, result.ptr);
}

// Edge values first, then random bit patterns; a fixed seed gives the same list on every run. Bits
// must be the unsigned integer as wide as Float, or bit_cast does not compile.
template <typename Float, typename Bits>
std::vector<Float> samples(std::uint64_t seed) {
    std::vector<Float> values = {Float(0),
                                 -Float(0),
                                 Float(1),
                                 Float(-1.5),
                                 Float(3),
                                 Float(0.1),
                                 Float(1) / Float(60),
                                 std::numeric_limits<Float>::min(),
                                 std::numeric_limits<Float>::denorm_min(),
                                 -std::numeric_limits<Float>::denorm_min(),
                                 std::numeric_limits<Float>::max(),
                                 std::numeric_limits<Float>::lowest(),
                                 std::numeric_limits<Float>::epsilon(),
                                 std::numeric_limits<Float>::infinity(),
                                 -std::numeric_limits<Float>::infinity()};
    std::mt19937_64 random(seed);
    for (int i = 0; i < 20000; ++i) {
        // Random bits, not random numbers, reach every range of exponents, subnormals included.
        // For float the cast keeps the low 32 bits.
        const Bits bits = static_cast<Bits>(random());
        const Float value = std::bit_cast<Float>(bits);
        // A NaN's payload is not in its text, so its bits could not be compared after reading.
        // About 1 pattern in 256 is dropped for float, 1 in 2048 for double; infinities stay.
        if (!std::isnan(value)) values.push_back(value);
    }
    return values;
}

template <typename Float, typename Bits>
void checkHexAgainstStandard(std::uint64_t seed) {
    for (const Float value : samples<Float, Bits>(seed)) {
        const std::string standard = standardHex(value);
        ASSERT_EQ(portable::hexText(value), standard) << "bits " << std::bit_cast<Bits>(value);
        Float read{};
        ASSERT_TRUE(portable::readHexText(standard, read)) << standard;
        // Compared as bits because == would take -0 for 0.
        ASSERT_EQ(std::bit_cast<Bits>(read), std::bit_cast<Bits>(value)) << standard;
    }
}

TEST(ExactFloat, PortableHexSpellsAndReadsAsTheStandardLibraryForDoubles) {
    checkHexAgainstStandard<double, std::uint64_t>(7);
}

TEST(ExactFloat, PortableHexSpellsAndReadsAsTheStandardLibraryForFloats) {
    checkHexAgainstStandard<float, std::uint32_t>(11);
}

// The table holds no expected results: from_chars decides each case as the test runs, and the
// portable reader must agree on taking or refusing it, then on the value's bits.
TEST(ExactFloat, PortableReadersTakeAndRefuseWhatTheStandardOnesDo) {
    struct Case {
        const char* text;
        bool hex;  // false: decimal
    };
    const Case cases[] = {
        {"1.8p+1", true},    {"-1p-1074", true}, {"1p", true},        {"p+1", true},     {"", true},
        {"+1p+0", true},     {"0x1p+0", true},   {" 1p+0", true},     {"1.8p+1x", true}, {"1.p+0", true},
        {".8p+0", true},     {"1p+99999", true}, {"inf", true},       {"-nan", true},    {"1.8", true},
        {"0.016666", false}, {"-2.5e-3", false}, {"1e400", false},    {"+1", false},     {"0x10", false},
        {" 1", false},       {"1.", false},      {".5", false},       {"1e", false},     {"", false},
        {"abc", false},      {"1e-400", false},  {"infinity", false},
    };
    for (const Case& c : cases) {
        const std::string_view text = c.text;
        double standard = 0, ours = 0;
        const char* end = text.data() + text.size();
        const auto result =
            std::from_chars(text.data(), end, standard, c.hex ? std::chars_format::hex : std::chars_format::general);
        // from_chars is content with a valid beginning, so the whole text must be used up:
        // "1.8p+1x" reads as 3 without an error but stops at the x and counts as refused. "1e400"
        // fails by its error code instead.
        const bool standardTakes = !text.empty() && result.ec == std::errc() && result.ptr == end;
        const bool oursTakes = c.hex ? portable::readHexText(text, ours) : portable::readDecimalText(text, ours);
        EXPECT_EQ(oursTakes, standardTakes) << "'" << c.text << "'";
        // For "-nan" only taking or refusing is compared, not the bits.
        if (oursTakes && standardTakes && !std::isnan(standard)) {
            EXPECT_EQ(std::bit_cast<std::uint64_t>(ours), std::bit_cast<std::uint64_t>(standard)) << c.text;
        }
    }
}

// Checked by reading back with strtof, so the spelling itself is free here as long as it leads to
// the same bits, the sign of zero included.
TEST(ExactFloat, ShortestTextReadsBackAsTheSameFloat) {
    for (const float value : samples<float, std::uint32_t>(13)) {
        if (std::isinf(value)) continue;
        const std::string text = portable::shortestText(value);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(std::strtof(text.c_str(), nullptr)), std::bit_cast<std::uint32_t>(value))
            << text;
    }
    // The counters the game logs are small whole numbers: spelled as the standard library does.
    for (const float value : {0.0f, 1.0f, 2.0f, 12.0f, 0.5f}) {
        EXPECT_EQ(portable::shortestText(value), exact_float::shortestText(value));
    }
}

}  // namespace
}  // namespace cf
