#include "engine/store/private_folder.h"

#include <sys/stat.h>

#include <cerrno>

namespace cf {

bool createPrivateFolders(const std::filesystem::path& folder, std::error_code& error) {
    error.clear();
    std::filesystem::path built;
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
    if (!std::filesystem::is_directory(folder, statusError)) {
        error = std::make_error_code(std::errc::not_a_directory);
        return false;
    }
    return true;
}

}  // namespace cf
