#pragma once
// Reading a file the player names (a replay, the settings, a level) without being
// led astray by what sits at the path: a FIFO would block the game at start, a
// device like /dev/zero would never end. The file is opened without blocking,
// checked to be a regular file by its open descriptor (so nothing can be swapped
// in between), and read only up to a limit.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace cf {

struct RegularFileRead {
    std::optional<std::string> bytes;  // the whole file; empty when it could not be read
    bool missing = false;              // nothing at the path (the caller may mean "use the defaults")
    std::string problem;               // "is not a regular file", "is over 256 MiB", "cannot be read: ..."
};

// Reads `path` when it is a regular file of at most `maxBytes` bytes. A symbolic
// link is followed (the player may keep files where they like); what it leads
// to must be a regular file too.
RegularFileRead readRegularFile(const std::filesystem::path& path, std::size_t maxBytes);

// Why the thing at `path` is not a file the game may write over ("is a folder",
// "is not a regular file (a FIFO)"); empty when the path is free or a regular file.
std::string whyNotWritableFile(const std::filesystem::path& path);

// "a FIFO", "a folder", "a device", ... for a file type from stat's st_mode.
const char* fileKindName(unsigned mode);

}  // namespace cf
