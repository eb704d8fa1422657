// The command line's options.
#include "app/cli_options.h"

#include "app/verify_levels_command.h"  // kMaxNoviceAttempts

namespace cf::app {
namespace {

// Each row sits at the index equal to its Option value, so a new option needs its enumerator and
// its row at the same position. The two trailing numbers are an inclusive range that only
// parseRangedOption reads; a row without them keeps 0 and 0, so that function would accept nothing
// but 0 for it.
constexpr OptionRow kOptions[] = {
    {"--headless", Option::Headless, nullptr, true},
    {"--no-vsync", Option::NoVsync, nullptr, true},
    {"--frames", Option::Frames, "a positive integer", true},
    {"--fixed-dt", Option::FixedDt, "a number of seconds more than 0 and at most 1", true},
    {"--data-dir", Option::DataDir, "a folder", true},
    {"--seed", Option::Seed, "an unsigned 64-bit integer", true},
    {"--platform", Option::Platform, "desktop or android-sim", true},
    {"--controls", Option::Controls, "keys or touch", true},
    {"--record", Option::Record, "a file", true},
    {"--dev", Option::Dev, nullptr, true},
    {"--verbose", Option::Verbose, nullptr, true},
    {"--help", Option::Help, nullptr, true},
    {"--version", Option::Version, nullptr, true},
    {"--int", Option::Int, "a 32-bit signed integer", true},
    {"--text", Option::Text, "a text", true},
    {"--level", Option::Level, "a level number from 1 to 30", false, 1, 30},
    {"--ship", Option::Ship, "a ship index from 0 to 12", false, 0, 12},
    {"--colour", Option::Colour, "a colour index from 0 to 5", false, 0, 5},
    {"--scene", Option::Scene, "mainmenu or gameplay", false},
    {"--screen", Option::Screen,
     "start, title, showroom, colours, levels, settings, reset, share, unlock, offer, trial, bonus or pause", false},
    {"--levels", Option::Levels, "a level or a range of levels, like 7 or 1-15", false},
    {"--unlock-all", Option::UnlockAll, nullptr, false},
    {"--practice", Option::Practice, nullptr, false},
    {"--pilot", Option::Pilot, nullptr, false},
    {"--novice", Option::Novice, nullptr, false},
    {"--attempts", Option::Attempts, "a whole number of attempts from 1 to 10000", false, 1, kMaxNoviceAttempts},
    {"--colour-assist", Option::ColourAssist, nullptr, false},
    {"--window", Option::Window, "WIDTHxHEIGHT, each from 200 to 4096 pixels", false},
};
// The array takes its size from the rows, so a forgotten or extra row stops the build here.
static_assert(std::size(kOptions) == kOptionCount);

// With the --level and --ship rows swapped, index 15 would hold Option::Ship (16) and the result
// would be false.
constexpr bool rowsInOrder() {
    for (std::size_t i = 0; i < kOptionCount; ++i)
        if (static_cast<std::size_t>(kOptions[i].id) != i) return false;
    return true;
}
static_assert(rowsInOrder(), "optionRow indexes the table by the option");
// The row's upper bound follows the constant but its message is fixed text, so changing one forces
// a look at the other.
static_assert(kMaxNoviceAttempts == 10000, "--attempts says its range in words");

}  // namespace

const OptionRow& optionRow(Option id) { return kOptions[static_cast<std::size_t>(id)]; }

// Matches the whole name, dashes included and case-sensitive; the pointer refers to the static
// table and stays valid.
const OptionRow* findOption(std::string_view name) {
    for (const OptionRow& option : kOptions)
        if (option.name == name) return &option;
    return nullptr;
}

// Only for options that take a value: a flag's `expects` is null and cannot be appended to a
// string.
std::string badOptionValue(Option id, const std::string& value) {
    const OptionRow& option = optionRow(id);
    return std::string(option.name) + " expects " + option.expects + ", got '" + value + "'";
}

std::optional<int> parseRangedOption(Option id, std::string_view text) {
    const OptionRow& option = optionRow(id);
    const std::optional<int> value = parseNumber<int>(text);
    // Malformed and out-of-range text give the same empty result: for --level, "7x" fails in
    // parseNumber, while "31" parses but exceeds 30.
    if (!value || *value < option.lowest || *value > option.highest) return std::nullopt;
    return value;
}

}  // namespace cf::app
