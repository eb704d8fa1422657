#pragma once
// Folders the game makes for its own files (progress, screenshots) are the
// player's alone: each folder it has to create gets mode 0700, whatever the umask.
// Folders that already exist are left as they are.
#include <filesystem>
#include <system_error>

namespace cf {

// Like std::filesystem::create_directories, with 0700 for every folder created.
// True when `folder` exists as a folder afterwards; otherwise `error` says why.
bool createPrivateFolders(const std::filesystem::path& folder, std::error_code& error);

}  // namespace cf
