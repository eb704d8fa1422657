#include "app/data_dir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "engine/store/private_folder.h"
#include "engine/store/regular_file.h"
#include "engine/store/sqlite_store.h"

namespace cf::app {

std::filesystem::path defaultDataDir(const char* xdgDataHome, const char* home) {
    // A relative XDG_DATA_HOME is invalid by the XDG rules and must be ignored.
    if (xdgDataHome && *xdgDataHome && std::filesystem::path(xdgDataHome).is_absolute()) {
        return std::filesystem::path(xdgDataHome) / "colourflight";
    }
    // A relative HOME would put the progress under whatever folder the game starts in.
    if (home && *home && std::filesystem::path(home).is_absolute())
        return std::filesystem::path(home) / ".local" / "share" / "colourflight";
    return {};
}

std::filesystem::path defaultDataDir() { return defaultDataDir(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")); }

std::string whyNotAFolder(const std::filesystem::path& folder) {
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0 || S_ISDIR(status.st_mode)) return {};
    return "the data folder '" + folder.string() + "' is " + fileKindName(status.st_mode) + ", not a folder";
}

DataFolderClaim claimDataFolder(const std::filesystem::path& folder, std::chrono::milliseconds wait) {
    DataFolderClaim claim;
    if (folder.empty()) return claim;  // no folder is known: the store keeps progress in memory
    const auto refuse = [&claim](std::string line, int exitCode) {
        claim.refusal = std::move(line);
        claim.exitCode = exitCode;
        return std::move(claim);
    };
    const std::string named = "the data folder '" + folder.string() + "'";
    if (std::string why = whyNotAFolder(folder); !why.empty()) return refuse(std::move(why), 2);
    if (std::string why = SqliteStore::pathTooLong(folder); !why.empty()) return refuse(std::move(why), 2);
    struct stat status {};
    // The first folder this process makes, so that a command that fails before it
    // writes anything leaves none behind.
    std::filesystem::path createdFrom;
    std::error_code ec;
    for (std::filesystem::path above = folder; !above.empty() && !std::filesystem::exists(above, ec);
         above = above.parent_path()) {
        createdFrom = above;
        if (!above.has_relative_path() || above == above.parent_path()) break;
    }
    if (!createPrivateFolders(folder, ec)) {
        if (ec == std::errc::not_a_directory) return refuse(named + " lies below a file, not a folder", 2);
        return claim;  // the store says it keeps progress in memory
    }
    if (const std::string why = securePrivateFolder(folder); !why.empty()) return refuse(named + " " + why, 1);

    const std::filesystem::path file = folder / SqliteStore::kFileName;
    if (::lstat(file.c_str(), &status) == 0) {
        if (S_ISLNK(status.st_mode)) {
            return refuse("'" + file.string() + "' is a symbolic link; the game opens its progress file only itself",
                          1);
        }
        if (!S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode)) {
            return refuse("'" + file.string() + "' is " + fileKindName(status.st_mode) + ", not a progress file", 2);
        }
    }
    FolderLock::Attempt attempt = FolderLock::take(folder, wait);
    if (attempt.inUse) {
        claim.inUse = true;
        const std::string who = attempt.holder ? "process " + std::to_string(attempt.holder) : "another process";
        return refuse(named + " is in use by " + who + " (one game at a time per data folder)", 1);
    }
    // No lock on a read-only folder or disk: nothing will be written there to race.
    // Any other lock that cannot be had is a refusal: no process goes on without it.
    if (!attempt.lock) {
        const bool readOnly = ::access(folder.c_str(), W_OK) != 0 && (errno == EACCES || errno == EROFS);
        if (!readOnly) return refuse(attempt.problem, 1);
    }
    claim.lock = std::move(attempt.lock);
    if (claim.lock && !createdFrom.empty()) claim.lock->removeIfUnused(folder, createdFrom);
    return claim;
}

}  // namespace cf::app
