#pragma once
// Where progress lives when --data-dir is not given, and taking the folder for a
// session.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/store/folder_lock.h"

namespace cf::app {

// $XDG_DATA_HOME/colourflight when XDG_DATA_HOME is an absolute path, else
// $HOME/.local/share/colourflight when HOME is one; empty when neither variable is
// usable (unset, empty or relative).
std::filesystem::path defaultDataDir();

// The same rule on given values; null or empty means the variable is unset.
std::filesystem::path defaultDataDir(const char* xdgDataHome, const char* home);

// "the data folder '...' is a regular file, not a folder" when something other than
// a folder stands at `folder`; empty when it is a folder or nothing is there.
std::string whyNotAFolder(const std::filesystem::path& folder);

// The data folder made ready for one process that writes progress (a game
// session, `store set`/`wipe`): created (0700) when missing, checked to be the
// player's (see engine/store/private_folder.h), its progress file checked to be
// no link and no FIFO or device, and its lock taken (engine/store/folder_lock.h),
// waiting up to `wait` for another holder.
struct DataFolderClaim {
    std::optional<FolderLock> lock;  // held for as long as the claim lives
    // When refused: one line without the program name, and the exit code: 2 when a
    // file stands where the folder or the progress file should be, or the folder's
    // path is too long for the progress file, else 1.
    std::string refusal;
    int exitCode = 0;
    bool inUse = false;  // refused because another process holds the folder
    bool refused() const { return !refusal.empty(); }
};
// A folder that cannot be made, or that exists and cannot be written (a read-only
// disk), is not refused: the store then keeps progress in memory and says so, and
// nothing is written to race. Any other lock that cannot be had is a refusal.
DataFolderClaim claimDataFolder(const std::filesystem::path& folder, std::chrono::milliseconds wait);

// How long a process waits for another's lock: a store change holds it for
// milliseconds, a session for as long as it plays.
inline constexpr std::chrono::milliseconds kDataFolderWait{1000};

}  // namespace cf::app
