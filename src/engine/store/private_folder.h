#pragma once
// Folders the game makes for its own files (progress, settings, screenshots) are
// the player's alone: each folder it has to create gets mode 0700, whatever the
// umask. Before it writes into its own folder (the data folder, the config
// folder) it checks the folder as ssh checks ~/.ssh: another user who owns it, or
// who may write a folder above it, could plant links and files for the game to
// follow, so such a folder is refused; a folder of the player's that others may
// enter or write is tightened to 0700.
#include <filesystem>
#include <string>
#include <system_error>

namespace cf {

// Like std::filesystem::create_directories, with 0700 for every folder created.
// True when `folder` exists as a folder afterwards; otherwise `error` says why.
bool createPrivateFolders(const std::filesystem::path& folder, std::error_code& error);

// Checks an existing `folder` for the game's own files and tightens it to 0700
// when it is the player's. Empty when fit; otherwise why not, as a phrase after
// the folder's name ("belongs to user 1000, not to you").
// Refused: `folder` owned by another user, or a folder above it that is owned by
// neither the player nor root, or that others may write without the sticky bit
// (the bit of /tmp, which keeps others from renaming what is not theirs).
std::string securePrivateFolder(const std::filesystem::path& folder);

}  // namespace cf
