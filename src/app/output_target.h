#pragma once
// Files the player names for the game to write (a --record replay, a screenshot's
// PNG) must never be the game's own: `--record D/progress.sqlite` would replace
// the player's progress with a replay. Checked before the command starts, so a
// refusal is bad usage (exit 2) and touches nothing.
#include <filesystem>
#include <string>
#include <vector>

namespace cf::app {

// The files the game keeps in `dataDir` (the progress and its companions, the
// lock, the log and the one before it) and the settings file, in that order.
std::vector<std::filesystem::path> ownedFiles(const std::filesystem::path& dataDir,
                                              const std::filesystem::path& settingsFile);

// Why `target` may not be an output of the game; empty when it may be. Refused:
// a path that is, or through links leads to, one of the owned files (by name or by
// being the same file: a hard link), or that lies anywhere in `dataDir` except its
// screenshots folder, the one place the game puts outputs of its own.
// The line names the target and says why ("'D/progress.sqlite' is the game's
// progress file ..."), without the program's name.
std::string whyNotAnOutput(const std::filesystem::path& target, const std::filesystem::path& dataDir,
                           const std::filesystem::path& settingsFile);

// Why the log file in `dataDir` may not be written: it is, through a link or as a
// hard link, another file the game owns. Empty when fine.
std::string whyLogIsNotOurs(const std::filesystem::path& dataDir, const std::filesystem::path& settingsFile);

}  // namespace cf::app
