#pragma once
// The player's board key: made at the first sign-in and kept in the data folder
// as `board-key` (mode 0600, the player's own), 64 lowercase hex characters of the
// Ed25519 seed. The key never leaves the machine; only the public key travels.
#include <filesystem>
#include <optional>
#include <string>

#include "board/signing.h"

namespace cf::board {

inline constexpr const char* kKeyFileName = "board-key";

struct KeyFileResult {
    std::optional<KeyPair> keys;
    std::string error;  // one line when there are no keys
};

// Reads the key in `folder`, or makes one when there is none. A file that is not
// a regular file of ours, or not a key, is left as it is and refused (making a new
// key would lose the player's place on the board); one open to others is closed to
// 0600 first.
KeyFileResult loadOrMakeKey(const std::filesystem::path& folder);

}  // namespace cf::board
