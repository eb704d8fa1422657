// Command lines that parse: which values land in the options.
#include <gtest/gtest.h>

#include <limits>

#include "app/cli.h"
#include "app/data_dir.h"

namespace cf::app {
namespace {

// Hands argument lists to parseCommandLine and checks what comes back: an error text, empty when
// the line parses, the positional words, and the option fields. Table-driven tests run their rows
// through one loop, with SCOPED_TRACE naming the row that fails. The last test leaves the parser
// aside and checks how defaultDataDir turns two strings into a folder.
constexpr std::int32_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kInt32Max = std::numeric_limits<std::int32_t>::max();

TEST(CommandLineParse, EmptyLineIsPlayWithDefaults) {
    const CommandLineParse parse = parseCommandLine({});
    EXPECT_EQ(parse.error, "");
    EXPECT_TRUE(parse.commandLine.words.empty());
    const CommonOptions& options = parse.commandLine.options;
    EXPECT_FALSE(options.headless);
    EXPECT_FALSE(options.frames);
    EXPECT_FALSE(options.fixedDt);
    EXPECT_TRUE(options.dataDir.empty());
    EXPECT_EQ(options.seed, 1u);
    EXPECT_EQ(options.platform, PlatformProfile::Desktop);
    EXPECT_FALSE(options.record);
    EXPECT_FALSE(options.dev);
}

TEST(CommandLineParse, EveryCommonOptionIsRead) {
    // A word may stand between options, and a value may follow as its own argument or after an
    // equals sign.
    const CommandLineParse parse = parseCommandLine({"--headless", "--frames", "120", "play", "--fixed-dt", "0.02",
                                                     "--seed", "18446744073709551615", "--platform=android-sim",
                                                     "--record", "runs/a.rec", "--dev", "--data-dir", "/tmp/cf data"});
    ASSERT_EQ(parse.error, "");
    const CommonOptions& options = parse.commandLine.options;
    EXPECT_EQ(parse.commandLine.words, std::vector<std::string>{"play"});
    EXPECT_TRUE(options.headless);
    EXPECT_EQ(options.frames, 120);
    EXPECT_EQ(options.fixedDt, 0.02);
    // 2^64 - 1 is the top of the range; parsing through a signed 64-bit integer would fail above
    // 9223372036854775807.
    EXPECT_EQ(options.seed, std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(options.platform, PlatformProfile::AndroidSim);
    EXPECT_EQ(options.record, std::filesystem::path("runs/a.rec"));
    EXPECT_TRUE(options.dev);
    EXPECT_EQ(options.dataDir, std::filesystem::path("/tmp/cf data"));
}

TEST(CommandLineParse, StoreValuesAndWords) {
    // An --int value may reach either end of 32 bits. --text takes the next argument as it is, so
    // an empty string counts as a value and --not-an-option is not read as an option. A bare --
    // ends the options and is dropped: what follows it, --odd-key and -1, lands in words.
    const struct {
        std::vector<std::string> args;
        std::vector<std::string> words;
        std::optional<std::int32_t> intValue;
        std::optional<std::string> textValue;
    } cases[] = {
        {{"store", "set", "k", "--int=-2147483648"}, {"store", "set", "k"}, kInt32Min, {}},
        {{"--int", "2147483647", "store", "set", "k"}, {"store", "set", "k"}, kInt32Max, {}},
        {{"store", "set", "k", "--text", ""}, {"store", "set", "k"}, {}, ""},
        {{"store", "set", "k", "--text", "--not-an-option"}, {"store", "set", "k"}, {}, "--not-an-option"},
        {{"--text", "x", "store", "get", "--", "--odd-key", "-1"}, {"store", "get", "--odd-key", "-1"}, {}, "x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.back());
        const CommandLineParse parse = parseCommandLine(c.args);
        EXPECT_EQ(parse.error, "");
        EXPECT_EQ(parse.commandLine.words, c.words);
        EXPECT_EQ(parse.commandLine.intValue, c.intValue);
        EXPECT_EQ(parse.commandLine.textValue, c.textValue);
    }
}

TEST(CommandLineParse, FixedDtBoundsAndForms) {
    // The upper bound is inclusive: 1 passes and 1.0000001 does not. Exponents are read, but a
    // sign in front, a leading space, a trailing unit, infinity and empty text are refused.
    const struct {
        const char* text;
        std::optional<double> seconds;  // empty: rejected
    } cases[] = {
        {"1", 1.0},  {"1e-3", 0.001}, {"0.0166", 0.0166}, {"1.0000001", {}}, {"-0.5", {}},
        {"inf", {}}, {"", {}},        {" 0.5", {}},       {"0.5s", {}},      {"+0.5", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const CommandLineParse parse = parseCommandLine({"--fixed-dt", c.text});
        EXPECT_EQ(parse.commandLine.options.fixedDt, c.seconds);
        EXPECT_EQ(parse.error.empty(), c.seconds.has_value()) << parse.error;
    }
}

TEST(DefaultDataDir, PrefersAnAbsoluteXdgDataHome) {
    // A relative or empty xdg counts as unset and falls back to home; with home null or empty too,
    // the result is an empty path.
    const struct {
        const char* xdg;
        const char* home;
        const char* expected;
    } cases[] = {
        {"/x/data", "/home/p", "/x/data/colourflight"},
        {"x/data", "/home/p", "/home/p/.local/share/colourflight"},
        {"", "/home/p", "/home/p/.local/share/colourflight"},
        {nullptr, "/home/p", "/home/p/.local/share/colourflight"},
        {nullptr, nullptr, ""},
        {"relative", "", ""},
    };
    for (const auto& c : cases) {
        // A std::string must not be built from a null pointer, so null gets a label.
        SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + " / " + (c.home ? c.home : "(unset)"));
        EXPECT_EQ(defaultDataDir(c.xdg, c.home), std::filesystem::path(c.expected));
    }
}

}  // namespace
}  // namespace cf::app
