/*
 * Letters, digits and function keys get their caption by arithmetic on the key's numeric value, a
 * few others from a fixed list, and the rest an empty string.
 */
#include "gameplay/KeyCaption.h"

namespace cf::game {

std::string keyCaption(Key key) {
    const int code = static_cast<int>(key);
    // Letter keys carry the lower-case character code, so 'c' gives 99 - 97 + 65 = 67, which is
    // 'C'.
    if (key >= Key::A && key <= Key::Z) return std::string(1, static_cast<char>(code - 'a' + 'A'));
    if (key >= Key::Num0 && key <= Key::Num9) return std::string(1, static_cast<char>(code));
    // Needs F1 to F12 to be consecutive: F5 lies 4 above F1, and adding 1 gives "F5".
    if (key >= Key::F1 && key <= Key::F12) return "F" + std::to_string(code - static_cast<int>(Key::F1) + 1);
    switch (key) {
        case Key::Space:
            return "SPACE";
        case Key::Return:
            return "ENTER";
        case Key::Tab:
            return "TAB";
        case Key::Backspace:
            return "BACKSPACE";
        case Key::Up:
            return "UP";
        case Key::Down:
            return "DOWN";
        case Key::Left:
            return "LEFT";
        case Key::Right:
            return "RIGHT";
        default:
            return "";
    }
}

}  // namespace cf::game
