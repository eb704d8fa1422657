// Display-name rules.
#include "board/display_name.h"

namespace cf::board {

namespace {

// Plain ranges instead of isalpha, so the locale cannot change which names pass.
bool allowed(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' || c == '-' ||
           c == '_' || c == '.';
}

}  // namespace

// Returns the first problem found. The length test comes first, so front() and back() below have a
// character to read. Lengths and positions count bytes, and positions in the message start at 1.
std::string nameProblem(std::string_view name) {
    if (name.size() < kMinNameLength) return "a name has at least 3 characters";
    if (name.size() > kMaxNameLength) return "a name has at most 20 characters";
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (!allowed(c))
            return "character " + std::to_string(i + 1) + " is not a letter, digit, space, '-', '_' or '.'";
        if (c == ' ' && i > 0 && name[i - 1] == ' ') return "two spaces in a row";
    }
    if (name.front() == ' ' || name.back() == ' ') return "a name neither begins nor ends with a space";
    return "";
}

}  // namespace cf::board
