#pragma once
// Screenshots to PNG files (stb_image_write).
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace cf {

// What may stand at the path: nothing (a name the game chose, F12's), or nothing
// or a regular file, which is written over (a FILE the player named). Never a link.
enum class PngTarget { New, NewOrReplace };

// Writes `rgba` (width * height * 4 bytes, top row first) as an 8-bit RGBA PNG.
// On failure returns false and, when `error` is given, sets one line saying what and where.
bool writePng(const std::filesystem::path& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string* error, PngTarget target = PngTarget::NewOrReplace);

}  // namespace cf
