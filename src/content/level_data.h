#pragma once
// A level's track as the game uses it: boxes in world metres, read from a level
// file (assets/levels/README.md describes the format). Loading never throws: a bad
// file gives one error line naming the file and the problem.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/embedded_levels.h"
#include "platform/math.h"

namespace cf::game {

struct TrackPiece {
    enum class Kind { Surface, Obstacle, Finish };
    // The colour a piece is built in; the run repaints both for its colour pair.
    // The finish is always Green here, which means nothing for it.
    enum class Built { Green, Blue };

    Kind kind = Kind::Surface;
    Built built = Built::Green;
    Vec3 center{0.0f};  // m, relative to the track's root (world when it sits at the origin)
    Vec3 size{1.0f};    // m, full edge lengths
};

struct LevelData {
    int number = 0;  // 1-based, as shown on the level grid
    std::string name;
    // Surfaces in track order, then obstacles by z, then the finish.
    std::vector<TrackPiece> pieces;
    float finishZ = 0.0f;  // m: the near face of the finish gate, where the ship clears the level
    // The stars to take, by z: centres of kStarSize cubes the ship flies through.
    std::vector<Vec3> stars;
};

struct LevelLoad {
    std::optional<LevelData> level;  // empty on error
    std::string error;               // one line "<source>: <problem>"; empty on success
};

// Track geometry every level is built on (the run's tuning reads the same values).
inline constexpr float kTrackWidth = 4.0f;      // m: surfaces span x -2..2
inline constexpr float kBlockThickness = 1.0f;  // m: a surface at height h spans y h-1..h

// Limits past which a level is taken for a broken file rather than a design.
inline constexpr std::size_t kMaxLevelPieces = 2000;
inline constexpr float kMaxTrackLength = 5000.0f;  // m, all segments together
inline constexpr float kMinTrackHeight = -1.0f;    // m, surface top
inline constexpr float kMaxTrackHeight = 9.0f;
inline constexpr std::size_t kMaxLevelTextBytes = 1u << 20;

// A level holds up to three stars (every shipped level exactly three); each is a
// cube of kStarSize metres the ship takes by flying through it.
inline constexpr std::size_t kStarsPerLevel = 3;
inline constexpr float kStarSize = 1.2f;
inline constexpr float kMinStarHeight = 0.5f;  // m above the segment's height (a gap: the block's before it)
inline constexpr float kMaxStarHeight = 8.0f;

// Parses one level. `sourceName` starts every error line; when it is a file name
// like "level07.json" the level's number must be 7.
LevelLoad parseLevel(std::string_view json, const std::string& sourceName);
// Reads and parses a file; a file that cannot be read is an error like any other.
LevelLoad loadLevelFile(const std::filesystem::path& path);
// The 30 levels compiled into the game, parsed on the first call; index 0 is level 1.
// Lives for the whole program. A shipped level that does not parse is a fault of
// the build, never a gap: the call throws std::logic_error naming the file and the
// problem (the content tests and verify-levels fail on it).
const std::vector<LevelData>& builtInLevels();
// What builtInLevels does with the files a build carries: all parsed, in order, or
// std::logic_error naming the first that does not parse.
std::vector<LevelData> parseShippedLevels(std::span<const EmbeddedLevel> embedded);

}  // namespace cf::game
