#pragma once
// Runs part of a test as an unprivileged user, for the checks that rest on file
// permissions: root passes every permission check, and CI runs as root. The user
// is nobody (65534), who owns nothing else on a test machine.
#include <grp.h>
#include <sys/types.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

#include "store/child_process.h"

namespace cf::test {

inline constexpr uid_t kUnprivilegedUser = 65534;

// Whether this process may become another user (it runs as root).
inline bool canActAsAnotherUser() { return ::geteuid() == 0; }

// Hands `path` and everything below it to the unprivileged user.
inline void giveToUnprivilegedUser(const std::filesystem::path& path) {
    std::error_code ec;
    (void)::lchown(path.c_str(), kUnprivilegedUser, kUnprivilegedUser);
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(path, ec))) return;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path, ec))
        (void)::lchown(entry.path().c_str(), kUnprivilegedUser, kUnprivilegedUser);
}

// Drops this (forked) process to the unprivileged user for good; false when it cannot.
inline bool becomeUnprivilegedUser() {
    return ::setgroups(0, nullptr) == 0 && ::setgid(kUnprivilegedUser) == 0 && ::setuid(kUnprivilegedUser) == 0 &&
           ::geteuid() == kUnprivilegedUser;
}

// Why the unprivileged user cannot get to `folder` (a temp folder above it closed
// to others); empty when it can.
inline std::string whyUnprivilegedUserCannotReach(const std::filesystem::path& folder);

// Runs `body` in a forked child as the unprivileged user; its line comes back
// (empty when every check held), as inChild gives it.
inline std::string asUnprivilegedUser(const std::function<std::string()>& body) {
    return inChild([&body]() -> std::string {
        if (!becomeUnprivilegedUser()) return "could not become user 65534";
        return body();
    });
}

inline std::string whyUnprivilegedUserCannotReach(const std::filesystem::path& folder) {
    const std::string reached = asUnprivilegedUser([&folder]() -> std::string {
        return ::access(folder.c_str(), R_OK | X_OK) == 0 ? "" : "user 65534 cannot enter " + folder.string();
    });
    return reached;
}

}  // namespace cf::test
