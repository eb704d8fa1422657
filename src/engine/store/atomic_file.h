#pragma once
// Replacing a file so that a crash leaves either the old or the new one, and so
// that nobody else can steer the write: the new bytes go to a temporary file
// beside the target, "<name>.<stem>-<pid>-<six random letters>", created
// exclusively (O_EXCL | O_NOFOLLOW: never an existing file, never through a
// link), flushed to disk, then renamed over the target, and the folder's entry
// flushed too. A target that is a folder, a FIFO or a device is never replaced.
//
// A process killed mid-write leaves its temporary file behind; the next start
// removes those whose process is gone (removeStaleTemporaries).
#include <filesystem>
#include <string>
#include <string_view>

namespace cf {

// False with `error` set (one phrase naming the file) when the file was not replaced.
bool replaceFileAtomically(const std::filesystem::path& file, std::string_view bytes, std::string_view stem,
                           std::string& error);

// Removes, beside `file`, the temporary files of `stem` left by processes that no
// longer run: "<name>.<stem>-<pid>-XXXXXX", and the "<name>.<stem>-<pid>" and
// "<name>.<stem>" of older builds. Only regular files of the player's are removed.
// Returns how many were removed.
int removeStaleTemporaries(const std::filesystem::path& file, std::string_view stem);

}  // namespace cf
