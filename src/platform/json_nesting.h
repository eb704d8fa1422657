#pragma once
// How deep arrays and objects nest in a JSON text, found before the text is
// parsed: a file of a few kilobytes nested thousands deep costs the parser (and
// every later copy or dump) memory out of all proportion, so every JSON file the
// game reads (settings, levels) is refused past a fixed depth.
#include <cstddef>
#include <string_view>

namespace cf {

// Settings and levels nest a few levels; 64 leaves room for any hand edit.
inline constexpr std::size_t kMaxJsonNesting = 64;

// True when no array or object in `text` lies deeper than `limit` (the outermost
// counts as 1). Brackets inside strings do not count. Linear, reads no further
// than the first bracket past the limit.
inline bool jsonNestingWithin(std::string_view text, std::size_t limit = kMaxJsonNesting) {
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;  // the escaped character, a quote included
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return false;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return true;
}

}  // namespace cf
