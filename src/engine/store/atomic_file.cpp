/*
 * Writes the bytes to a new file beside the target and renames it into place, and clears away such
 * files when their writer is gone. The two jobs share one name format: replaceFileAtomically puts
 * its process id into the name, and removeStaleTemporaries reads it back through pidIn, so a
 * change to one needs the same change in the other. The helpers report failure through errno,
 * which has to be saved before the next system call.
 */
#include "engine/store/atomic_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <random>

#include "engine/store/regular_file.h"

namespace cf {
namespace fs = std::filesystem;

namespace {

std::string errnoText(int error) { return std::strerror(error); }

std::string randomLetters(std::size_t count) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device source;
    std::string letters;
    // sizeof counts the closing zero byte too, so 1 is taken off to leave the 62 letters and
    // digits.
    for (std::size_t i = 0; i < count; ++i) letters += kLetters[source() % (sizeof kLetters - 1)];
    return letters;
}

// write may take fewer bytes than it was given, so the loop goes on from the first unwritten one.
// On false, errno holds the reason for the caller's message.
bool writeAll(int fd, std::string_view bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        // A write of 0 bytes sets no errno; without this the loop could spin and the caller would
        // have no reason to show.
        if (n == 0) {
            errno = EIO;
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    return true;
}

// Signal 0 checks for the process without sending anything. EPERM means it exists but belongs to
// another user, so it counts as running.
bool processRuns(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

// The pid in "<pid>" or "<pid>-XXXXXX"; 0 when the text is neither.
pid_t pidIn(std::string_view rest) {
    // "412-aB3xY9" has its dash at 3 and 10 - 3 - 1 = 6 letters after it, so 412 is read; "412-ab"
    // has 2 and gives 0. Without a dash the whole text is taken as digits.
    const std::size_t dash = rest.find('-');
    const std::string_view digits = rest.substr(0, dash);
    if (dash != std::string_view::npos && rest.size() - dash - 1 != 6) return 0;
    pid_t pid = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
    // The number must use up all the digits: "12a" gives 0, not 12, and so does a value too large
    // for pid_t.
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || pid <= 0) return 0;
    return pid;
}

}  // namespace

bool replaceFileAtomically(const fs::path& file, std::string_view bytes, std::string_view stem, std::string& error) {
    if (const std::string why = whyNotWritableFile(file); !why.empty()) {
        error = "cannot write " + file.string() + ": it " + why;
        return false;
    }
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    const std::string prefix = file.string() + "." + std::string(stem) + "-" + std::to_string(::getpid()) + "-";
    fs::path temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = prefix + randomLetters(6);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        // Another try helps only when the name was taken; a full disk or a missing permission
        // would fail the same way again.
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        error = "cannot write " + file.string() + ": cannot make a temporary file beside it (" + errnoText(errno) + ")";
        return false;
    }
    const bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    // Saved before close can change errno. The value means something only when the write or the
    // fsync failed.
    const int writeError = errno;
    // close can report a write error held back until then, so its failure also keeps the old file
    // in place.
    const bool closed = ::close(fd) == 0;
    const int closeError = errno;
    if (!written || !closed) {
        ::unlink(temporary.c_str());
        error = "cannot write " + file.string() + ": " + errnoText(!written ? writeError : closeError);
        return false;
    }
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        const int renameError = errno;  // kept before unlink can change errno
        ::unlink(temporary.c_str());
        error = "cannot put " + file.string() + " in place: " + errnoText(renameError);
        return false;
    }
    // The rename itself lasts once the folder's entry is on disk.
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new file is already in place by now, so failing to open or flush the folder does not
    // turn the result into false.
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return true;
}

int removeStaleTemporaries(const fs::path& file, std::string_view stem) {
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    const std::string base = file.filename().string() + "." + std::string(stem);
    int removed = 0;
    std::error_code ec;
    // The error_code forms do not throw: a folder that cannot be read ends the loop, and the count
    // so far is returned.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with(base)) continue;
        const std::string_view rest = std::string_view(name).substr(base.size());
        if (!rest.empty()) {
            // A longer stem that merely begins with this one is passed over here. A name with
            // nothing after the stem carries no process id and goes straight to the owner check.
            if (rest.front() != '-') continue;
            const pid_t pid = pidIn(rest.substr(1));
            if (pid == 0 || pid == ::getpid() || processRuns(pid)) continue;
        }
        struct stat status {};
        // lstat looks at the entry itself, so a link is skipped whatever it points to.
        if (::lstat(it->path().c_str(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != ::geteuid())
            continue;
        if (::unlink(it->path().c_str()) == 0) ++removed;
    }
    return removed;
}

}  // namespace cf
