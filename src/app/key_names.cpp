/*
 * Translates between key codes and lower-case names in both directions. Letters and digits are
 * their own names, F1 to F12 are computed by offset, and one table shared by both directions
 * covers the rest, so what keyName gives reads back as the same key.
 */
#include "app/key_names.h"

#include <array>
#include <cctype>
#include <utility>

namespace cf::app {

namespace {

constexpr std::array<std::pair<Key, const char*>, 9> kNamed = {{
    {Key::Space, "space"},
    {Key::Return, "return"},
    {Key::Escape, "escape"},
    {Key::Tab, "tab"},
    {Key::Backspace, "backspace"},
    {Key::Up, "up"},
    {Key::Down, "down"},
    {Key::Left, "left"},
    {Key::Right, "right"},
}};

}  // namespace

std::string keyName(Key key) {
    const int code = static_cast<int>(key);
    if ((code >= 'a' && code <= 'z') || (code >= '0' && code <= '9')) return std::string(1, static_cast<char>(code));
    // The offset relies on the codes from F1 to F12 being consecutive: F1 + 4 gives "f5".
    if (code >= static_cast<int>(Key::F1) && code <= static_cast<int>(Key::F12))
        return "f" + std::to_string(code - static_cast<int>(Key::F1) + 1);
    for (const auto& [named, name] : kNamed) {
        if (named == key) return name;
    }
    return {};
}

std::optional<Key> keyFromName(std::string_view name) {
    std::string lower;
    for (const char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The length check keeps the letter "f" apart from "f1"; an empty name fails every test and
    // ends as nullopt.
    if (lower.size() == 1 && ((lower[0] >= 'a' && lower[0] <= 'z') || (lower[0] >= '0' && lower[0] <= '9')))
        return static_cast<Key>(lower[0]);
    for (int f = 1; f <= 12; ++f) {
        // Whole names are compared, so "f12" gives F1 + 11, while "f0", "f01" and "f13" match
        // nothing.
        if (lower == "f" + std::to_string(f)) return static_cast<Key>(static_cast<int>(Key::F1) + f - 1);
    }
    for (const auto& [key, named] : kNamed) {
        if (lower == named) return key;
    }
    return std::nullopt;
}

}  // namespace cf::app
