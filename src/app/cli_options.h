#pragma once
// Every option of the command line in one table: its name, whether it takes a
// value and what that value must be. The common options mean the same to every
// command; the run options (--level, --scene, --levels, ...) belong to the
// commands that play or draw a run and are unknown to the others.
#include <array>
#include <charconv>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/exact_float.h"

namespace cf::app {

enum class Option : std::size_t {
    // common
    Headless,
    NoVsync,
    Frames,
    FixedDt,
    DataDir,
    Seed,
    Platform,
    Controls,
    Record,
    Dev,
    Verbose,
    Help,
    Version,
    Int,
    Text,
    // run options
    Level,
    Ship,
    Colour,
    Scene,
    Screen,
    Levels,
    UnlockAll,
    Practice,
    Pilot,
    Novice,
    Attempts,
    ColourAssist,
    Window,
};
inline constexpr std::size_t kOptionCount = static_cast<std::size_t>(Option::Window) + 1;

struct OptionRow {
    std::string_view name;  // "--level"
    Option id;
    const char* expects;  // what the value must be, for messages; null for a flag
    bool common;          // every command knows it
    int lowest = 0;       // whole-number options of the run: the accepted range
    int highest = 0;
};

const OptionRow& optionRow(Option id);
const OptionRow* findOption(std::string_view name);  // null for a name of no option

// The options given on one command line, their values still as text ("" for a flag).
class GivenOptions {
public:
    const std::optional<std::string>& operator[](Option id) const { return values_[static_cast<std::size_t>(id)]; }
    bool has(Option id) const { return (*this)[id].has_value(); }
    void set(Option id, std::string value) { values_[static_cast<std::size_t>(id)] = std::move(value); }

private:
    std::array<std::optional<std::string>, kOptionCount> values_;
};

// "--scene expects mainmenu or gameplay, got 'x'"
std::string badOptionValue(Option id, const std::string& value);

// The command line's one number reader: the whole text must be the number, with
// no sign where the type has none, no spaces and no tail.
template <typename Number>
std::optional<Number> parseNumber(std::string_view text) {
    Number value{};
    if constexpr (std::is_floating_point_v<Number>) {
        if (!exact_float::readDecimalText(text, value)) return std::nullopt;
    } else {
        const char* end = text.data() + text.size();
        const auto [stop, ec] = std::from_chars(text.data(), end, value);
        if (text.empty() || ec != std::errc() || stop != end) return std::nullopt;
    }
    return value;
}

// A run option's whole number within its range (--level, --ship, --colour).
std::optional<int> parseRangedOption(Option id, std::string_view text);

}  // namespace cf::app
