// Writes the game's desktop icon as a PNG: make_icon FILE [SIZE]. The build runs it.
#include <charconv>
#include <cstring>
#include <iostream>
#include <string>

#include "content/app_icon.h"
#include "engine/gl/png_writer.h"

// Checks the optional size, 256 when left out, then draws a square icon and writes it to the given
// path. Exit status is 2 for bad arguments and 1 when writing fails.
int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: make_icon FILE [SIZE]\n";
        return 2;
    }
    int size = 256;
    if (argc == 3) {
        const char* end = argv[2] + std::strlen(argv[2]);
        const auto [stop, ec] = std::from_chars(argv[2], end, size);
        // Trailing characters are refused as well, so "64px" fails instead of passing as 64.
        if (ec != std::errc() || stop != end || size < 16 || size > 1024) {
            std::cerr << "make_icon: SIZE must be a whole number of pixels from 16 to 1024, got '" << argv[2] << "'\n";
            return 2;
        }
    }
    std::string error;
    if (!cf::writePng(argv[1], size, size, cf::game::drawAppIcon(size), &error)) {
        std::cerr << "make_icon: " << error << '\n';
        return 1;
    }
    return 0;
}
