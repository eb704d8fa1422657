#pragma once
// The level files of assets/levels, compiled into the game by cmake/EmbedLevels.cmake
// so the binary needs no file lookup. The generated source defines embeddedLevels().
#include <span>
#include <string_view>

namespace cf::game {

struct EmbeddedLevel {
    std::string_view fileName;  // e.g. "level07.json"
    std::string_view json;      // the file's bytes
};

// Every assets/levels/*.json, sorted by file name; static storage, never freed.
std::span<const EmbeddedLevel> embeddedLevels();

}  // namespace cf::game
