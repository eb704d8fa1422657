// PNG files through stb_image_write; libstb holds its implementation.
#include "engine/gl/png_writer.h"

#include <stb/stb_image_write.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace cf {

namespace {

bool fail(std::string* error, std::string line) {
    if (error) *error = std::move(line);
    return false;
}

}  // namespace

bool writePng(const std::filesystem::path& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string* error, PngTarget target) {
    if (width <= 0 || height <= 0)
        return fail(error,
                    "png " + path.string() + ": empty image " + std::to_string(width) + "x" + std::to_string(height));
    const auto expected = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u;
    if (rgba.size() != expected)
        return fail(error, "png " + path.string() + ": " + std::to_string(rgba.size()) + " bytes for a " +
                               std::to_string(width) + "x" + std::to_string(height) + " RGBA image (want " +
                               std::to_string(expected) + ")");
    // Encoded in memory and written here: stb's own file writer does not report a
    // failed write (a full disk would pass for success).
    std::vector<unsigned char> encoded;
    const auto collect = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<unsigned char>*>(context);
        const auto* bytes = static_cast<const unsigned char*>(data);
        out->insert(out->end(), bytes, bytes + size);
    };
    if (stbi_write_png_to_func(collect, &encoded, width, height, 4, rgba.data(), width * 4) == 0)
        return fail(error, "png " + path.string() + ": cannot encode the image");
    // O_NONBLOCK: a FIFO at the path fails at once instead of waiting for a reader;
    // only a regular file is written (never a device). A new file is created
    // exclusively and nothing is written through a link: a dangling one planted at
    // the path would otherwise make a file wherever it points.
    constexpr int kFlags = O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW;
    int fd = ::open(path.c_str(), kFlags | O_CREAT | O_EXCL, 0644);
    if (fd < 0 && errno == EEXIST && target == PngTarget::NewOrReplace) fd = ::open(path.c_str(), kFlags);
    if (fd < 0) return fail(error, "png " + path.string() + ": cannot open the file: " + std::strerror(errno));
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return fail(error, "png " + path.string() + ": not a regular file");
    }
    std::FILE* file = ::ftruncate(fd, 0) == 0 ? ::fdopen(fd, "wb") : nullptr;
    if (!file) {
        const int openErrno = errno;
        ::close(fd);
        return fail(error, "png " + path.string() + ": cannot open the file: " + std::strerror(openErrno));
    }
    const bool written = std::fwrite(encoded.data(), 1, encoded.size(), file) == encoded.size();
    const int writeErrno = errno;
    const bool flushed = std::fflush(file) == 0;
    const int flushErrno = errno;
    const bool closed = std::fclose(file) == 0;
    if (!written || !flushed || !closed)
        return fail(error, "png " + path.string() + ": cannot write the file: " +
                               std::strerror(!written ? writeErrno : (!flushed ? flushErrno : errno)));
    return true;
}

}  // namespace cf
