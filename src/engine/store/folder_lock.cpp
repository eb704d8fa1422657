#include "engine/store/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <new>
#include <thread>

#include "engine/store/private_folder.h"

namespace cf {

namespace {

pid_t readHolder(int fd) {
    // One byte stays free for the closing zero. from_chars stops at the newline, so "412\n" gives
    // 412; a file still empty gives 0.
    char text[32] = {};
    const ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
    if (got <= 0) return 0;
    pid_t pid = 0;
    std::from_chars(text, text + got, pid);
    return pid > 0 ? pid : 0;
}

void writeHolder(int fd) {
    const std::string text = std::to_string(::getpid()) + "\n";
    // Emptied first, so that a short process id leaves no tail of a longer one behind it.
    if (::ftruncate(fd, 0) == 0) (void)::pwrite(fd, text.data(), text.size(), 0);
}

}  // namespace

FolderLock::Attempt FolderLock::take(const std::filesystem::path& folder, std::chrono::milliseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    // A holder that made the folder may remove it, with the lock file, as it lets
    // go (removeIfUnused). A waiter then finds its lock guarding a file no longer
    // in the folder, and every process that finds the folder or the file gone
    // makes them again: whoever goes on holds the lock of the file in the folder.
    for (int round = 0;; ++round) {
        Attempt attempt = takeOnce(folder, deadline);
        if (!attempt.vanished || round >= kRemakeRounds) {
            if (attempt.vanished)
                attempt.problem = "the lock file " + (folder / kFileName).string() + " kept vanishing";
            attempt.vanished = false;
            return attempt;
        }
        std::error_code ec;
        if (!createPrivateFolders(folder, ec)) {
            attempt.problem = "cannot make the folder " + folder.string() + " again: " + ec.message();
            attempt.vanished = false;
            return attempt;
        }
    }
}

FolderLock::Attempt FolderLock::takeOnce(const std::filesystem::path& folder,
                                         std::chrono::steady_clock::time_point deadline) {
    Attempt attempt;
    const std::filesystem::path file = folder / kFileName;
    // O_NOFOLLOW: a link planted in place of the lock file is not written through.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) {
        attempt.vanished = errno == ENOENT;  // the folder went between the check and the open
        attempt.problem = "cannot open " + file.string() + ": " + std::strerror(errno);
        return attempt;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        attempt.problem = file.string() + " is not a regular file";
        ::close(fd);
        return attempt;
    }
    // The holder's id is written into the file: a second name for it (a hard link
    // to the player's progress, say) would have that file cut to a number.
    if (status.st_nlink > 1) {
        attempt.problem =
            file.string() + " has another name (a hard link); the game writes only a lock file of its own";
        ::close(fd);
        return attempt;
    }
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            // A lock on a file no longer in the folder guards nothing: start over.
            struct stat now {};
            if (::stat(file.c_str(), &now) != 0 || now.st_ino != status.st_ino || now.st_dev != status.st_dev) {
                ::close(fd);
                attempt.vanished = true;
                return attempt;
            }
            writeHolder(fd);
            attempt.lock = FolderLock(fd, file);
            return attempt;
        }
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) {
            attempt.problem = "cannot lock " + file.string() + ": " + std::strerror(errno);
            ::close(fd);
            return attempt;
        }
        if (std::chrono::steady_clock::now() >= deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    attempt.inUse = true;
    attempt.holder = readHolder(fd);
    ::close(fd);
    return attempt;
}

FolderLock::FolderLock(FolderLock&& other) noexcept
    : fd_(other.fd_),
      file_(std::move(other.file_)),
      folder_(std::move(other.folder_)),
      createdFrom_(std::move(other.createdFrom_)) {
    // Without this the moved-from object's destructor would close the descriptor and so release
    // the lock.
    other.fd_ = -1;
}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        // The destructor first releases what this object held, then the move constructor rebuilds
        // it in place. The check above keeps a self-move from destroying its own source.
        this->~FolderLock();
        new (this) FolderLock(std::move(other));
    }
    return *this;
}

// Just notes the two paths; the removal happens in the destructor, and an empty folder_ means none
// was asked for.
void FolderLock::removeIfUnused(std::filesystem::path folder, std::filesystem::path createdFrom) {
    folder_ = std::move(folder);
    createdFrom_ = std::move(createdFrom);
}

FolderLock::~FolderLock() {
    if (fd_ < 0) return;
    if (!folder_.empty()) {
        std::error_code ec;
        bool onlyTheLock = true;
        for (std::filesystem::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
            if (it->path().filename() != kFileName) onlyTheLock = false;
        }
        // Unlinked while still held, so a process waiting on it sees it gone and starts over.
        if (!ec && onlyTheLock && ::unlink(file_.c_str()) == 0) {
            // With folder_ "/a/b/c" and createdFrom_ "/a/b", c and then b go, and "/a" stays.
            // rmdir refuses a folder that is not empty, which ends the climb early.
            for (std::filesystem::path empty = folder_;; empty = empty.parent_path()) {
                if (::rmdir(empty.c_str()) != 0 || empty == createdFrom_ || !empty.has_parent_path()) break;
            }
        }
    }
    ::close(fd_);  // closing the only descriptor releases the lock
}

}  // namespace cf
