/*
 * Reads a whole file into memory under a size limit, and tells whether a path can be written over.
 * The reader opens first and then examines the descriptor, so the checks and the reads concern the
 * same file. Each failure closes the descriptor and leaves a phrase in `problem`, with `bytes`
 * unset; an empty file that was read has `bytes` set to an empty string.
 */
#include "engine/store/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace cf {

const char* fileKindName(unsigned mode) {
    // The mask drops the permission bits, leaving only the file type to compare.
    switch (mode & S_IFMT) {
        case S_IFREG:
            return "a regular file";
        case S_IFDIR:
            return "a folder";
        case S_IFIFO:
            return "a FIFO";
        case S_IFSOCK:
            return "a socket";
        case S_IFCHR:
            return "a character device";
        case S_IFBLK:
            return "a block device";
        case S_IFLNK:
            return "a symbolic link";
        default:
            return "not a regular file";
    }
}

RegularFileRead readRegularFile(const std::filesystem::path& path, std::size_t maxBytes) {
    RegularFileRead read;
    // O_NONBLOCK: opening a FIFO without a writer returns at once instead of waiting.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // errno is saved at once, because later library calls may change it before the message is
        // built.
        const int error = errno;
        read.missing = error == ENOENT || error == ENOTDIR;  // ENOTDIR: a file stands where a folder would be
        read.problem = std::string("cannot be read: ") + std::strerror(error);
        return read;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        const int error = errno;
        // `status` starts zeroed, so a mode of 0 here means fstat itself failed and errno explains
        // it; any other mode that is not regular is named by its kind.
        read.problem = S_ISREG(status.st_mode) || status.st_mode == 0
                           ? std::string("cannot be read: ") + std::strerror(error)
                           : std::string("is not a regular file (it is ") + fileKindName(status.st_mode) + ")";
        ::close(fd);
        return read;
    }
    const auto tooLarge = [&read, maxBytes] { read.problem = "is larger than " + std::to_string(maxBytes) + " bytes"; };
    // A file of exactly `maxBytes` is accepted, here and in the loop below.
    if (static_cast<std::uintmax_t>(status.st_size) > maxBytes) {
        tooLarge();
        ::close(fd);
        return read;
    }
    // The size may grow while it is read; the limit holds for what is read, not what stat said.
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(status.st_size));
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            read.problem = std::string("cannot be read: ") + std::strerror(errno);
            ::close(fd);
            return read;
        }
        if (got == 0) break;
        // Checked before appending: with a limit of 100 and 90 bytes held, a further 11 are
        // refused, even if fstat reported only 90.
        if (bytes.size() + static_cast<std::size_t>(got) > maxBytes) {
            tooLarge();
            ::close(fd);
            return read;
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    // Set only after the end of the file was reached, so a caller does not get a partial read.
    read.bytes = std::move(bytes);
    return read;
}

std::string whyNotWritableFile(const std::filesystem::path& path) {
    struct stat status {};
    // stat follows links, so a link to a regular file counts as a regular file, and a dangling
    // link as free.
    if (::stat(path.c_str(), &status) != 0) return {};  // free (or unreachable: the write will say)
    if (S_ISREG(status.st_mode)) return {};
    if (S_ISDIR(status.st_mode)) return "is a folder";
    return std::string("is not a regular file (it is ") + fileKindName(status.st_mode) + ")";
}

}  // namespace cf
