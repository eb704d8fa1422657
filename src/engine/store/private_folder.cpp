/*
 * Creates folders open to their owner only, and judges whether an existing folder is fit to hold
 * private files. Creation walks down the path from the top; the check looks at the folder itself
 * first, then climbs through its parents to the root. Both report through their results: an error
 * code in one case, a phrase in the other, empty when the folder passes.
 */
#include "engine/store/private_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace cf {

bool createPrivateFolders(const std::filesystem::path& folder, std::error_code& error) {
    error.clear();
    std::filesystem::path built;
    // Each prefix is tried in turn: "a/b" makes "a", then "a/b". A part that exists already
    // answers EEXIST and keeps its mode; only new folders get the chmod.
    for (const std::filesystem::path& part : folder.lexically_normal()) {
        if (part.empty()) continue;  // the empty last part of "a/b/"
        built /= part;
        if (::mkdir(built.c_str(), 0700) == 0) {
            // mkdir applies the umask; chmod does not, so 0700 holds under any umask.
            if (::chmod(built.c_str(), 0700) != 0) {
                error = std::error_code(errno, std::generic_category());
                return false;
            }
        } else if (errno != EEXIST && !(errno == EINVAL && built == built.root_path())) {
            // (Emscripten's file system answers mkdir("/") with EINVAL.)
            error = std::error_code(errno, std::generic_category());
            return false;
        }
    }
    std::error_code statusError;
    // EEXIST is also the answer when a file has the name, so the end result is checked here. An
    // empty path skips the loop and fails here too.
    if (!std::filesystem::is_directory(folder, statusError)) {
        error = std::make_error_code(std::errc::not_a_directory);
        return false;
    }
    return true;
}

std::string securePrivateFolder(const std::filesystem::path& folder) {
    const uid_t me = ::geteuid();
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0) return std::string("cannot be checked: ") + std::strerror(errno);
    if (!S_ISDIR(status.st_mode)) return "is not a folder";
    if (status.st_uid != me) {
        return "belongs to user " + std::to_string(status.st_uid) + ", not to you (user " + std::to_string(me) +
               "); the game writes nothing there";
    }
    // 077 masks the group and other bits: 0755 leaves 055, so the folder is tightened, while 0700
    // leaves 0 and needs no chmod.
    if ((status.st_mode & 077) != 0 && ::chmod(folder.c_str(), 0700) != 0) {
        return std::string("is open to other users and cannot be made private: ") + std::strerror(errno);
    }
    std::error_code ec;
    // Links are resolved first, so the climb goes through the folders that really contain it, not
    // those the given path names.
    const std::filesystem::path real = std::filesystem::weakly_canonical(std::filesystem::absolute(folder, ec), ec);
    if (ec) return {};  // the folder itself passed; its parents cannot be named
    for (std::filesystem::path above = real.parent_path();; above = above.parent_path()) {
        struct stat parent {};
        if (::stat(above.c_str(), &parent) != 0) break;
        if (parent.st_uid != me && parent.st_uid != 0) {
            return "lies in " + above.string() + ", which belongs to user " + std::to_string(parent.st_uid) +
                   "; the game writes nothing there";
        }
        // A mode of 01777 passes because of its sticky bit; 0777 is refused.
        if ((parent.st_mode & S_IWOTH) != 0 && (parent.st_mode & S_ISVTX) == 0) {
            return "lies in " + above.string() + ", which every user may write; the game writes nothing there";
        }
        // The parent of "/" is "/" again, so without this the loop would not end.
        if (above == above.root_path() || above.empty()) break;
    }
    return {};
}

}  // namespace cf
