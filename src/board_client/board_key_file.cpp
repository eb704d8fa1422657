// The key file.
#include "board_client/board_key_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "board/hex.h"

namespace cf::board {

namespace {

constexpr std::size_t kSeedBytes = 32;
// Room for the 64 digits and a line ending; nothing past this many bytes is read.
constexpr std::size_t kMaxFileBytes = 256;

std::string quoted(const std::filesystem::path& file) { return "'" + file.string() + "'"; }

KeyFileResult readKey(const std::filesystem::path& file) {
    // O_NOFOLLOW makes the open fail when the file itself is a symbolic link. The checks below use
    // the descriptor, not the path, so the file checked is the file read.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return {std::nullopt, quoted(file) + ": cannot open (" + std::strerror(errno) + ")"};
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
        ::close(fd);
        return {std::nullopt, quoted(file) + ": not a regular file of this user; the board is not used"};
    }
    // For example 0644 & 077 is 044, so the mode becomes 0600; a file already at 0600 is not
    // touched.
    if ((info.st_mode & 077) != 0) ::fchmod(fd, 0600);  // a key others could read is closed to them
    char buffer[kMaxFileBytes];
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    // A failed read gives an empty text, which is then refused as not a key.
    std::string text(buffer, got > 0 ? static_cast<std::size_t>(got) : 0);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    const std::optional<std::string> seed = bytesOfLowerHex(text);
    if (!seed || seed->size() != kSeedBytes)
        return {std::nullopt, quoted(file) + ": not a board key; the board is not used (the file is left as it is)"};
    return {keyPairFromSeed(*seed), ""};
}

}  // namespace

KeyFileResult loadOrMakeKey(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / kKeyFileName;
    std::error_code ec;
    // symlink_status looks at a link itself, so even a dangling one counts as present and is
    // refused by `readKey`. Only a clear "not found" leads to a new key.
    if (std::filesystem::symlink_status(file, ec).type() != std::filesystem::file_type::not_found) return readKey(file);

    KeyPair keys = makeKeyPair();
    // The secret key starts with its 32-byte seed, and `readKey` rebuilds the whole pair from that
    // alone.
    const std::string text = lowerHex(std::string_view(keys.secretKey).substr(0, kSeedBytes)) + "\n";
    // Written whole under a temporary name and renamed into place, so a kill leaves no half key.
    const std::filesystem::path part = folder / (std::string(kKeyFileName) + ".part");
    ::unlink(part.c_str());
    // O_EXCL demands a new file, which is why a leftover from a killed run is unlinked first.
    const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return {std::nullopt, quoted(part) + ": cannot create (" + std::strerror(errno) + ")"};
    // A short write counts as failure. The fsync comes before the rename, so the final name does
    // not point at data still missing from the disk.
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
    ::close(fd);
    if (!written || ::rename(part.c_str(), file.c_str()) != 0) {
        // Taken before the unlink, which may change errno.
        const std::string why = std::strerror(errno);
        ::unlink(part.c_str());
        return {std::nullopt, quoted(file) + ": cannot write (" + why + ")"};
    }
    return {std::move(keys), ""};
}

}  // namespace cf::board
