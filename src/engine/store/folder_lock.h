#pragma once
// One game session per data folder. Each process reads the progress into memory
// and writes its own totals back, so two at once would overwrite each other's
// points. A session (and a store change from the shell) holds an advisory lock
// (flock) on "colourflight.lock" in the folder for as long as it runs; the file
// holds the holder's process id for the message a second process gives. The
// kernel drops the lock when the process ends, however it ends: a kill never
// leaves the folder locked. Readers (`store dump`) take no lock.
#include <sys/types.h>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace cf {

class FolderLock {
public:
    static constexpr const char* kFileName = "colourflight.lock";

    struct Attempt;
    // Takes the lock of `folder` (which must exist), trying again for up to `wait`
    // while another process holds it. A folder or lock file removed meanwhile by
    // the holder before is made again (0700, 0600): no lock is ever handed out on a
    // file that is no longer the folder's.
    static Attempt take(const std::filesystem::path& folder, std::chrono::milliseconds wait);

    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    // Releases the lock. The file stays unless removeIfUnused was asked for (a
    // process waiting on it finds the file it locked gone and makes a new one).
    ~FolderLock();

    // A command that made the folder and then wrote nothing (it failed early: no
    // display, a bad screenshot path) leaves nothing behind: at release, when the
    // lock file is all `folder` holds, both go, and so do the empty folders above it
    // up to `createdFrom`, the first one this process made.
    void removeIfUnused(std::filesystem::path folder, std::filesystem::path createdFrom);

private:
    static constexpr int kRemakeRounds = 16;
    static Attempt takeOnce(const std::filesystem::path& folder, std::chrono::steady_clock::time_point deadline);
    FolderLock(int fd, std::filesystem::path file) : fd_(fd), file_(std::move(file)) {}
    int fd_ = -1;
    std::filesystem::path file_;
    std::filesystem::path folder_;  // set by removeIfUnused
    std::filesystem::path createdFrom_;
};

struct FolderLock::Attempt {
    std::optional<FolderLock> lock;
    bool inUse = false;     // another process holds it
    pid_t holder = 0;       // its process id when known, else 0
    std::string problem;    // why the lock could not be taken, when not in use
    bool vanished = false;  // (inside take) the file or folder went before it was held
};

}  // namespace cf
