// PNG files through stb_image_write; libstb holds its implementation.
#include "engine/sdl/png_writer.h"

#include <stb/stb_image_write.h>

namespace cf {

namespace {

// Checks an RGBA image's dimensions and byte count, writes it as a PNG, and reports a refusal as
// false, with a line in `error` when the caller passed one.
bool fail(std::string* error, std::string line) {
    if (error) *error = std::move(line);
    return false;
}

}  // namespace

bool writePng(const std::filesystem::path& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string* error) {
    if (width <= 0 || height <= 0)
        return fail(error,
                    "png " + path.string() + ": empty image " + std::to_string(width) + "x" + std::to_string(height));
    // Widened before multiplying, so a large image does not overflow int; the check above keeps
    // negatives out. A 2x3 image needs 24 bytes.
    const auto expected = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u;
    if (rgba.size() != expected)
        return fail(error, "png " + path.string() + ": " + std::to_string(rgba.size()) + " bytes for a " +
                               std::to_string(width) + "x" + std::to_string(height) + " RGBA image (want " +
                               std::to_string(expected) + ")");
    // Rows are packed, so the stride is width * 4.
    if (stbi_write_png(path.string().c_str(), width, height, 4, rgba.data(), width * 4) == 0)
        return fail(error, "png " + path.string() + ": cannot write the file");
    return true;
}

}  // namespace cf
